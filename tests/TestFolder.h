#pragma once
// A throw-away program folder: res/ with the shipped language files and the
// skins the build drew, and helpers to put files in it and read them back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TestFolder {
public:
    TestFolder()
    {
        QDir().mkpath(path("res"));
        for (const char *name : {"lang1.txt", "lang2.txt", "lang1.locale", "lang2.locale"})
            QFile::copy(QStringLiteral(VELMOT_SOURCE_DIR "/res/") + QLatin1String(name),
                        path(QStringLiteral("res/") + QLatin1String(name)));
        for (const char *name : {"pl1.bmp", "pl2.bmp", "pl3.bmp", "menu.bmp"})
            QFile::copy(QStringLiteral(VELMOT_BINARY_DIR "/res/") + QLatin1String(name),
                        path(QStringLiteral("res/") + QLatin1String(name)));
    }

    // The folder with a trailing "/", as AppDir has it.
    QString dir() const { return tmp_.path() + QLatin1Char('/'); }
    QString path(const QString &relative) const { return dir() + relative; }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
        f.write(bytes);
    }
    QByteArray read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString &relative) const { return QFile::exists(path(relative)); }

private:
    QTemporaryDir tmp_;
};
