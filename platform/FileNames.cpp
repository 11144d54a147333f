#include "platform/FileNames.h"

#include "platform/Errors.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The system reads a name up to its first NUL: a name with one in it would
// stand for another file. No file has such a name.
bool CanName(const QByteArray &path)
{
    return !path.isEmpty() && !path.contains('\0');
}
}  // namespace

bool IsExistingFile(const QByteArray &path)
{
    struct stat info;
    return CanName(path) && ::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsFolder(const QByteArray &path)
{
    struct stat info;
    return CanName(path) && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsOutOfReach(const QByteArray &path)
{
    struct stat info;
    return CanName(path) && ::stat(path.constData(), &info) != 0 && errno == EACCES;
}

bool IsSpecialFile(const QByteArray &path)
{
    struct stat info;
    return CanName(path) && ::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           !S_ISREG(info.st_mode);
}

QByteArray ReadRegularFile(const QByteArray &path, qint64 maxBytes)
{
    const QString shown = QFile::decodeName(path);
    const auto failed = [&](const QString &why) {
        return FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, why));
    };
    // QFile would decode the name first; open() takes the bytes as they are.
    errno = ENOENT;
    const int handle = CanName(path) ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (handle < 0)
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    struct Closer {
        int handle;
        ~Closer() { ::close(handle); }
    } closer{handle};
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) throw failed(QStringLiteral("It is not a regular file"));
    const QString tooLarge =
        QStringLiteral("It is larger than %1").arg(QLocale::c().formattedDataSize(maxBytes, 0));
    // Refused before a byte is read, and again should it grow while being read.
    if (info.st_size > maxBytes) throw failed(tooLarge);
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(handle, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw failed(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0) return data;
        if (data.size() + n > maxBytes) throw failed(tooLarge);
        data.append(chunk, n);
    }
}

bool IsStreamUrl(const QByteArray &text)
{
    // Only the scheme is looked at: a long address is not copied whole.
    const QByteArray scheme = text.left(6).toLower();
    return scheme.startsWith("http:") || scheme.startsWith("https:") || scheme.startsWith("mms:");
}
