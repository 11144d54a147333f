#pragma once
// A throw-away program folder with the data files the build made (languages
// and skins), so the player starts in it as it does from build/.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline QString MakeProgramFolder(const QTemporaryDir &dir)
{
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + "res");
    const QString res = QStringLiteral(VELMOT_BINARY_DIR "/res/");
    for (const QString &name : QDir(res).entryList(QDir::Files)) QFile::copy(res + name, root + "res/" + name);
    return root;
}
