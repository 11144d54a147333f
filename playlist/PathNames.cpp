/*
 * Cuts names and extensions out of track paths as bytes and decodes them only in ShownText. The
 * view functions find the piece, and their QByteArray partners copy it for callers that must
 * outlive the path.
 */
#include "playlist/PathNames.h"

#include <algorithm>
#include <cstring>

QByteArrayView DisplayNameView(const QByteArray &path)
{
    const void *slash = ::memrchr(path.constData(), '/', size_t(path.size()));
    // For "/a/b.mp3" the slash is at 2, so the name starts at 3. For "/a/" the start equals the
    // size and the name is empty.
    const qsizetype start = slash ? static_cast<const char *>(slash) - path.constData() + 1 : 0;
    const QByteArrayView name = QByteArrayView(path).sliced(start);
    // "http://radio.example:8000/" would show nothing: it shows as it is.
    return name.isEmpty() ? QByteArrayView(path) : name;
}

QByteArray DisplayName(const QByteArray &path)
{
    return DisplayNameView(path).toByteArray();
}

QByteArrayView ShownNameView(const QByteArray &path)
{
    const QByteArrayView name = DisplayNameView(path);
    if (name.size() <= ShownNameBytes) return name;
    // A three-byte character at 1022 to 1024 moves end back to 1022, its first byte. The step back
    // stops at 1020, so a long run of stray continuation bytes cannot shrink the name further.
    qsizetype end = ShownNameBytes;
    // Back over the continuation bytes (10xxxxxx) of a character cut in two.
    while (end > ShownNameBytes - 4 && (uchar(name[end]) & 0xC0) == 0x80) --end;
    return name.first(end);
}

QByteArrayView FileExtensionView(const QByteArray &path)
{
    const qsizetype dot = path.lastIndexOf('.');
    // In "a.b/c" the last dot belongs to the folder, so there is no extension.
    if (dot < 0 || dot < path.lastIndexOf('/')) return QByteArrayView();
    return QByteArrayView(path).sliced(dot);
}

QByteArray FileExtension(const QByteArray &path)
{
    return FileExtensionView(path).toByteArray();
}

QByteArray AsciiLower(QByteArray text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

QByteArray AsciiUpper(QByteArray text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return text;
}

QList<QByteArray> ParseExtensions(const QByteArray &filter)
{
    QList<QByteArray> result;
    for (qsizetype p = 0; p < filter.size(); ++p) {
        if (filter[p] != '.') continue;
        // In "*.mp3;" the dot is at 1 and the ";" at 5, which gives ".mp3". An extension without a
        // ";" after it is not added.
        const qsizetype q = filter.indexOf(';', p);
        if (q >= 0) result.append(filter.sliced(p, q - p));
    }
    return result;
}

const QByteArray *SupportedExtension(const QList<QByteArray> &extensions, QByteArrayView ext)
{
    // Only ext is folded, so an entry of extensions with a capital letter would never match.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (const QByteArray &known : extensions) {
        if (known.size() == ext.size() &&
            std::equal(ext.begin(), ext.end(), known.begin(), [&](char a, char b) { return lower(a) == b; }))
            return &known;
    }
    return nullptr;
}

QString ShownText(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

bool FitsPlaylist(QByteArrayView path)
{
    for (char c : path)
        if (c == '\0' || c == '\r' || c == '\n') return false;
    return true;
}
