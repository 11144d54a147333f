#pragma once
// File tests on paths as bytes: a Linux file name need not be valid UTF-8,
// and decoding it for Qt would lose the bytes that are not.
#include <QByteArray>

// "http:", "https:" and "mms:" addresses, in any letter case: streams, not files.
bool IsStreamUrl(const QByteArray &text);

// True for an existing file that is not a folder (links followed).
bool IsExistingFile(const QByteArray &path);
// A folder is there under the name.
bool IsFolder(const QByteArray &path);
// The name may be there, but a folder on its way may not be looked into.
bool IsOutOfReach(const QByteArray &path);
// True for an existing file that is neither a regular file nor a folder: a
// FIFO, a device or a socket, which reading could block on or never finish.
bool IsSpecialFile(const QByteArray &path);

// The whole of a regular file of at most `maxBytes` bytes. It is opened
// without blocking, so a FIFO or a device is refused rather than waited on.
// Throws FileError naming the file when it cannot be opened or read, or is
// larger; a larger file is refused before it is read. Memory: its size.
QByteArray ReadRegularFile(const QByteArray &path, qint64 maxBytes);
