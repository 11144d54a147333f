#pragma once
// The settings file, read and written with the rules of Windows profile
// files so that files written by earlier versions keep working:
// section and key names match without regard to (ASCII) letter case, unknown
// lines survive every write, new keys go to the end of their section and new
// sections to the end of the file. No copy of the file is kept: every call
// reads or rewrites the file, and every write replaces it atomically.
#include <QByteArray>
#include <QString>
#include <cstdint>

class IniFile {
public:
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return fileName_; }

    QByteArray ReadString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue) const;
    int32_t ReadInteger(const QByteArray &section, const QByteArray &key,
                        int32_t defaultValue) const;
    bool ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const;

    // Throw FileError("Unable to write to <full path>") when the file cannot be replaced.
    void WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void WriteInteger(const QByteArray &section, const QByteArray &key, int32_t value);
    void WriteBool(const QByteArray &section, const QByteArray &key, bool value);

    // Longest string value handed out by ReadString, in characters.
    static constexpr int MaxValueLength = 2047;

    // The integer forms of the file: decimal with an optional sign, or hex after
    // "$", "x", "X", "0x" or "0X". False for anything else or outside int32.
    static bool ParseInteger(const QByteArray &text, int32_t *value);

private:
    QString fileName_;
};
