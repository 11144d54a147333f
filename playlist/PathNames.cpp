#include "playlist/PathNames.h"

QByteArrayView DisplayNameView(const QByteArray &path)
{
    return QByteArrayView(path).sliced(path.lastIndexOf('/') + 1);
}

QByteArray DisplayName(const QByteArray &path)
{
    return DisplayNameView(path).toByteArray();
}

QByteArray FileExtension(const QByteArray &path)
{
    const qsizetype dot = path.lastIndexOf('.');
    if (dot < 0 || dot < path.lastIndexOf('/')) return QByteArray();
    return path.sliced(dot);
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
        const qsizetype q = filter.indexOf(';', p);
        if (q >= 0) result.append(filter.sliced(p, q - p));
    }
    return result;
}

bool IsSupportedExtension(const QList<QByteArray> &extensions, const QByteArray &ext)
{
    return extensions.contains(ext);
}

QString ShownText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
