#pragma once
// File tests on paths as bytes: a Linux file name need not be valid UTF-8,
// and decoding it for Qt would lose the bytes that are not.
#include <QByteArray>

// True for an existing file that is not a folder (links followed).
bool IsExistingFile(const QByteArray &path);
