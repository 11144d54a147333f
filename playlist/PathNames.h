#pragma once
// Names and extensions of tracks. Paths are bytes: a Linux file name need not
// be valid UTF-8, so only what is shown to a person is ever decoded.
#include <QByteArray>
#include <QList>
#include <QString>

// What follows the last "/" of the path; the whole path when it has none, or
// when nothing follows it.
QByteArray DisplayName(const QByteArray &path);
// The same, without a copy: it lives as long as `path`.
QByteArrayView DisplayNameView(const QByteArray &path);

// No more than this many bytes of a name are shown: a playlist line of
// megabytes then costs a repaint or a frame what a long file name costs.
inline constexpr qsizetype ShownNameBytes = 1024;
// The display name cut to ShownNameBytes, at the start of a character.
QByteArrayView ShownNameView(const QByteArray &path);

// From the last "." after the last "/" to the end, dot included; empty without one.
QByteArray FileExtension(const QByteArray &path);
// The same, without a copy: it lives as long as `path`.
QByteArrayView FileExtensionView(const QByteArray &path);
QByteArrayView FileExtensionView(QByteArray &&) = delete;  // would outlive its path

// A playlist file holds the path: no NUL (it would end the text on reading)
// and no CR or LF (they would split it into two tracks).
bool FitsPlaylist(QByteArrayView path);

// Only ASCII A-Z change.
QByteArray AsciiLower(QByteArray text);
QByteArray AsciiUpper(QByteArray text);

// Each "." up to the next ";" of a dialog filter such as "*.mp3;*.wav;".
QList<QByteArray> ParseExtensions(const QByteArray &filter);

// The entry of `extensions` (lower-case) that `ext` is but for the case of
// ASCII letters; null when there is none.
const QByteArray *SupportedExtension(const QList<QByteArray> &extensions, QByteArrayView ext);

// Text for a person: invalid UTF-8 shows as replacement characters.
QString ShownText(QByteArrayView bytes);
