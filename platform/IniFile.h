#pragma once
// The settings file, read and written with the rules of Windows profile
// files so that files written by earlier versions keep working:
// section and key names match without regard to (ASCII) letter case, unknown
// lines survive every write, new keys go to the end of their section and new
// sections to the end of the file. No copy of the file is kept between calls:
// a read pass reads the file once and answers all its keys from that text,
// and every write reads the file again and replaces it atomically, with one
// key or with several.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The values of one reading of the file.
class IniValues {
public:
    IniValues() = default;
    explicit IniValues(QByteArray text) : text_(std::move(text)) {}

    QByteArray ReadString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue) const;
    int32_t ReadInteger(const QByteArray &section, const QByteArray &key, int32_t defaultValue) const;
    bool ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const;

private:
    QByteArray text_;  // the file's text, without a byte-order mark
};

// One key to write: its section, its name, and its value as it is written.
struct IniEntry {
    QByteArray section, key, value;
};

class IniFile {
public:
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return fileName_; }

    // The file as it is now: no file reads as an empty one. Throws
    // FileError("Cannot read file ...") when there is a file but it cannot
    // be read, is no regular file, or is larger than MaxFileSize. Memory:
    // the file's size once.
    IniValues Read() const;

    // One key in a read pass of its own; the default when the file cannot be read.
    QByteArray ReadString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue) const;
    int32_t ReadInteger(const QByteArray &section, const QByteArray &key,
                        int32_t defaultValue) const;
    bool ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const;

    // Writes the keys in one replacement of the file, which ends as one write
    // of each in turn would leave it. Throws FileError("Unable to write to
    // <full path>") when the file cannot be read whole or replaced. Memory:
    // at most three times the file's size.
    void Write(const QList<IniEntry> &entries);

    // One key, in a replacement of its own.
    void WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void WriteInteger(const QByteArray &section, const QByteArray &key, int32_t value);
    void WriteBool(const QByteArray &section, const QByteArray &key, bool value);

    // Longest string value handed out by ReadString, in characters.
    static constexpr int MaxValueLength = 2047;
    // The largest settings file read. velmot's own keys take about 2 kB (a
    // few values can be 2047 characters long); a file a thousand times that
    // size is not a settings file, and would be read again at every write.
    static constexpr qint64 MaxFileSize = 1 << 20;

    // The integer forms of the file: decimal with an optional sign, or hex after
    // "$", "x", "X", "0x" or "0X". False for anything else or outside int32.
    static bool ParseInteger(const QByteArray &text, int32_t *value);

private:
    QString fileName_;
};
