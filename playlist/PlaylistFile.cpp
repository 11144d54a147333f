#include "playlist/PlaylistFile.h"

#include "app/Errors.h"
#include "platform/FileNames.h"
#include "platform/FileReplace.h"

#include <QFile>


QList<QByteArray> ParsePlaylist(const QByteArray &data)
{
    QList<QByteArray> items;
    qsizetype end = data.indexOf('\0');
    if (end < 0) end = data.size();
    const char *d = data.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (d[i] != '\r' && d[i] != '\n') continue;
        items.append(QByteArray(d + start, i - start));
        if (d[i] == '\r' && i + 1 < end && d[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < end) items.append(QByteArray(d + start, end - start));
    return items;
}

QByteArray FormatPlaylist(const QList<QByteArray> &items)
{
    qsizetype size = 0;
    for (const QByteArray &item : items) size += item.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &item : items) {
        out += item;
        out += "\r\n";
    }
    return out;
}

QList<QByteArray> ReadPlaylistFile(const QByteArray &path)
{
    const QByteArray data = ReadRegularFile(path);
    return ParsePlaylist(data);
}

QList<QByteArray> ReadPlaylistFile(const QString &fileName)
{
    return ReadPlaylistFile(QFile::encodeName(fileName));
}

void WritePlaylistFile(const QString &fileName, const QList<QByteArray> &items)
{
    const QByteArray data = FormatPlaylist(items);
    QString why;
    if (!ReplaceFile(fileName, data, &why))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, why));
}
