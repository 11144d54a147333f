#include "platform/FileNames.h"

#include "app/Errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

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

bool IsSpecialFile(const QByteArray &path)
{
    struct stat info;
    return CanName(path) && ::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           !S_ISREG(info.st_mode);
}

QByteArray ReadRegularFile(const QByteArray &path)
{
    const QString shown = QFile::decodeName(path);
    // QFile would decode the name first; open() takes the bytes as they are.
    errno = ENOENT;
    const int handle = CanName(path) ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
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
    return data;
}
