#pragma once
// Qt's BMP reader returns what a cut-off file holds without an error, the
// rest of the picture black. A BMP file's header says how many bytes its
// pixels take, so a short file can be told apart before it is decoded.
#include <QByteArrayView>
#include <QString>

// The first bytes of a file that BMP headers are read from.
inline constexpr qsizetype BmpHeaderBytes = 54;

// Empty when `head` (the file's first bytes, BmpHeaderBytes of them where
// the file has that many) is not a BMP header or when a file of `fileSize`
// bytes holds every pixel it declares; otherwise why it does not.
QString BmpShortfall(QByteArrayView head, qint64 fileSize);
