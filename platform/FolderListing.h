#pragma once
// Folders and files by their byte names: a Linux file name need not be valid
// UTF-8, so nothing here decodes a path.
#include <QByteArray>
#include <QHashFunctions>
#include <QList>

#include <optional>

struct FolderEntry {
    QByteArray Name;        // the name within its folder
    bool IsFolder = false;  // a folder, or a link to one
};

// Every entry of the folder but "." and "..", hidden ones included, in the
// order the file system gives them. Empty when the folder cannot be read
// (and *readable, when given, false); what was read when reading fails part-way.
QList<FolderEntry> ListFolder(const QByteArray &folder, bool *readable = nullptr);

bool IsExistingFolder(const QByteArray &path);
bool IsExisting(const QByteArray &path);

// What tells a folder from every other, whichever link leads to it.
struct FolderIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    friend bool operator==(const FolderIdentity &, const FolderIdentity &) = default;
};
inline size_t qHash(const FolderIdentity &id, size_t seed = 0)
{
    return qHashMulti(seed, id.Device, id.Inode);
}
// None when the folder cannot be found.
std::optional<FolderIdentity> IdentityOf(const QByteArray &folder);

// The path taken from the working folder when it is relative.
QByteArray AbsolutePath(const QByteArray &path);
