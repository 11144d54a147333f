#include "platform/FolderListing.h"

#include <filesystem>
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

QList<FolderEntry> ListFolder(const QByteArray &folder)
{
    QList<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(PathOf(folder), error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // Follows a link, so that a link to a folder is a folder.
        const bool isFolder = it->is_directory(typeError);
        entries.append({BytesOf(it->path().filename()), isFolder && !typeError});
    }
    return entries;
}

bool IsExistingFolder(const QByteArray &path)
{
    std::error_code error;
    return !path.isEmpty() && fs::is_directory(PathOf(path), error);
}

bool IsExisting(const QByteArray &path)
{
    std::error_code error;
    return !path.isEmpty() && fs::exists(PathOf(path), error);
}

QByteArray FolderIdentity(const QByteArray &folder)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(PathOf(folder), error);
    return error ? QByteArray() : BytesOf(canonical);
}

QByteArray AbsolutePath(const QByteArray &path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(PathOf(path), error);
    return error ? path : BytesOf(absolute.lexically_normal());
}
