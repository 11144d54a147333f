/*
 * Turns the bytes of a playlist file into a list of paths and back. Reading takes the whole file,
 * checks its line count and only then splits it. ImportedLines is a separate step, applied by
 * callers to lists the user brings in. Writing checks both limits before the target file is
 * replaced.
 */
#include "playlist/PlaylistFile.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/FileReplace.h"
#include "platform/FolderListing.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {

// Calls `line(begin, end)` for each line of a playlist's text.
template <typename Line>
void ForEachLine(const QByteArray &data, Line line)
{
    qsizetype end = data.indexOf('\0');
    if (end < 0) end = data.size();
    const char *d = data.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (d[i] != '\r' && d[i] != '\n') continue;
        line(start, i);
        // CR LF is one break: without the skip, "a\r\nb" would give an empty line between a and b.
        if (d[i] == '\r' && i + 1 < end && d[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // "a\nb" hands over b here; after "a\n" start equals end, so no empty line follows.
    if (start < end) line(start, end);
}

qsizetype CountLines(const QByteArray &data)
{
    qsizetype lines = 0;
    ForEachLine(data, [&](qsizetype, qsizetype) { ++lines; });
    return lines;
}

QString Size(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 0);
}

}  // namespace

QList<QByteArray> ParsePlaylist(const QByteArray &data)
{
    QList<QByteArray> items;
    // Counted first: a list that doubles as it grows would hold two copies at once.
    items.reserve(CountLines(data));
    ForEachLine(data, [&](qsizetype begin, qsizetype end) {
        items.append(QByteArray(data.constData() + begin, end - begin));
    });
    return items;
}

QList<QByteArray> ImportedLines(const QList<QByteArray> &lines, const QByteArray &playlistPath)
{
    const qsizetype slash = playlistPath.lastIndexOf('/');
    // For "/x.velmot" the slash is at 0, and the minimum of 1 keeps "/" as the folder instead of
    // an empty name.
    const QByteArray folder = AbsolutePath(slash < 0 ? QByteArray(".") : playlistPath.left(std::max<qsizetype>(slash, 1)));
    QList<QByteArray> items;
    items.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray item = lines[i];
        // A byte-order mark that an editor put first is no part of the first path.
        if (i == 0 && item.startsWith(Utf8ByteOrderMark)) item.remove(0, qsizetype(sizeof Utf8ByteOrderMark - 1));
        // Tested after the mark is removed, so a first line holding only the mark is dropped too.
        if (item.isEmpty()) continue;
        if (!item.startsWith('/') && !IsStreamUrl(item)) item = AbsolutePath(folder + '/' + item);
        items.append(std::move(item));
    }
    return items;
}

// Items must hold no CR, LF or NUL: they are written unescaped, and reading would split or cut
// them there.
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
    const QByteArray data = ReadRegularFile(path, MaxPlaylistBytes);
    // Counted before splitting, so a file of too many short lines is refused before a list is
    // built. Blank lines count too.
    if (CountLines(data) > MaxPlaylistTracks)
        throw FileError(QStringLiteral("Cannot read file \"%1\". It holds more than %2 tracks")
                            .arg(QFile::decodeName(path))
                            .arg(MaxPlaylistTracks));
    return ParsePlaylist(data);
}

QList<QByteArray> ReadPlaylistFile(const QString &fileName)
{
    return ReadPlaylistFile(QFile::encodeName(fileName));
}

void WritePlaylistFile(const QString &fileName, const QList<QByteArray> &items)
{
    const auto refused = [&](const QString &why) {
        return FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, why));
    };
    // Never a file that could not be read back.
    if (items.size() > MaxPlaylistTracks)
        throw refused(QStringLiteral("A playlist holds at most %1 tracks").arg(MaxPlaylistTracks));
    const QByteArray data = FormatPlaylist(items);
    // The track limit alone does not bound the bytes: long paths can pass 256 MiB with far fewer
    // tracks.
    if (data.size() > MaxPlaylistBytes)
        throw refused(QStringLiteral("A playlist file takes at most %1").arg(Size(MaxPlaylistBytes)));
    QString why;
    if (!ReplaceFile(fileName, data, &why)) throw refused(why);
}
