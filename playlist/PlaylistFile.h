#pragma once
// Playlist files: one path per line, each written as the bytes it was
// imported with and followed by CR LF.
#include <QByteArray>
#include <QList>
#include <QString>

// The most a playlist file holds, read or written: a library of a few
// hundred thousand tracks fits several times over. Reading one costs its
// size plus the list (about 100 bytes a track beside the paths); writing
// one, its size. A larger file is refused at the cost of its size at most.
inline constexpr qsizetype MaxPlaylistTracks = 2'000'000;
inline constexpr qint64 MaxPlaylistBytes = qint64(256) << 20;

// Splits at CR, LF or CR LF; a NUL ends the text; no empty last line.
QList<QByteArray> ParsePlaylist(const QByteArray &data);
inline constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";
// The tracks of a playlist file the user brings in (named, dropped or
// loaded), which an editor may have written: a leading byte-order mark and
// blank lines are left out, and a relative line names a file beside the
// playlist, so it becomes the absolute path it names, as the track keeps it
// from then on. Absolute paths and stream addresses stay as they are. The
// player's own default playlist is read as it is, line for line.
QList<QByteArray> ImportedLines(const QList<QByteArray> &lines, const QByteArray &playlistPath);
QByteArray FormatPlaylist(const QList<QByteArray> &items);

// Throws FileError when the file cannot be read or holds more than the
// most above. The path is taken byte for byte, so a playlist whose name is
// not valid UTF-8 is found too.
QList<QByteArray> ReadPlaylistFile(const QByteArray &path);
QList<QByteArray> ReadPlaylistFile(const QString &fileName);
// Replaces the file atomically; throws FileError when it cannot be written
// or would hold more than the most above.
void WritePlaylistFile(const QString &fileName, const QList<QByteArray> &items);
