/*
 * Asks the file system about folders and paths as raw bytes, through POSIX calls and
 * std::filesystem. Failures come back as values: an empty list, false, no identity or the path
 * unchanged. Links are followed, so a link to a folder passes as one.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {
fs::path PathOf(const QByteArray &bytes)
{
    return fs::path(std::string(bytes.constData(), size_t(bytes.size())));
}

QByteArray BytesOf(const fs::path &path)
{
    const std::string &s = path.native();
    return QByteArray(s.data(), qsizetype(s.size()));
}
}  // namespace

QList<FolderEntry> ListFolder(const QByteArray &folder, bool *readable)
{
    QList<FolderEntry> entries;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), ::closedir);
    if (readable) *readable = bool(dir);
    if (!dir) return entries;
    const int fd = ::dirfd(dir.get());
    while (const dirent *entry = ::readdir(dir.get())) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A link counts as what it leads to; some file systems do not tell the type.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            // With flags 0 the link is followed, relative to the open folder; a broken link fails
            // here and is still listed, as no folder.
            isFolder = ::fstatat(fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        entries.append({QByteArray(name), isFolder});
    }
    return entries;
}

bool IsExistingFolder(const QByteArray &path)
{
    // Taking the error code keeps is_directory from throwing on a file system error; the answer is
    // then false.
    std::error_code error;
    return !path.isEmpty() && fs::is_directory(PathOf(path), error);
}

bool IsExisting(const QByteArray &path)
{
    std::error_code error;
    return !path.isEmpty() && fs::exists(PathOf(path), error);
}

std::optional<FolderIdentity> IdentityOf(const QByteArray &folder)
{
    struct stat info;
    if (folder.isEmpty() || ::stat(folder.constData(), &info) != 0) return std::nullopt;
    return FolderIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

QByteArray AbsolutePath(const QByteArray &path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(PathOf(path), error);
    // Normalizing works on the text alone: from /home/u, "../m/./a" gives /home/m/a. A ".." after
    // a link drops the link's name, not its target's.
    return error ? path : BytesOf(absolute.lexically_normal());
}
