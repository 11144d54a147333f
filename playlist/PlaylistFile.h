#pragma once
// Playlist files: one path per line, each written as the bytes it was
// imported with and followed by CR LF.
#include <QByteArray>
#include <QList>
#include <QString>

// Splits at CR, LF or CR LF; a NUL ends the text; no empty last line.
QList<QByteArray> ParsePlaylist(const QByteArray &data);
QByteArray FormatPlaylist(const QList<QByteArray> &items);

// Throws FileError when the file cannot be read. The path is taken byte for
// byte, so a playlist whose name is not valid UTF-8 is found too.
QList<QByteArray> ReadPlaylistFile(const QByteArray &path);
QList<QByteArray> ReadPlaylistFile(const QString &fileName);
// Replaces the file atomically; throws FileError when it cannot be written.
void WritePlaylistFile(const QString &fileName, const QList<QByteArray> &items);
