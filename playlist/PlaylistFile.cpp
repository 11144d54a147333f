#include "playlist/PlaylistFile.h"

#include "app/Errors.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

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
    const QString shown = QFile::decodeName(path);
    // QFile would decode the name first; open() takes the bytes as they are.
    // Without blocking: opening a FIFO for reading would wait for a writer.
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    QFile file;
    file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError(QStringLiteral("Cannot read file \"%1\". It is not a regular file").arg(shown));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, file.errorString()));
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
