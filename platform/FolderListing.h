#pragma once
// Folders and files by their byte names: a Linux file name need not be valid
// UTF-8, so nothing here decodes a path.
#include <QByteArray>
#include <QList>

struct FolderEntry {
    QByteArray Name;        // the name within its folder
    bool IsFolder = false;  // a folder, or a link to one
};

// Every entry of the folder but "." and "..", hidden ones included, in the
// order the file system gives them. Empty when the folder cannot be read.
QList<FolderEntry> ListFolder(const QByteArray &folder);

bool IsExistingFolder(const QByteArray &path);
bool IsExisting(const QByteArray &path);

// The one name a folder has with every link resolved; empty when it cannot be found.
QByteArray FolderIdentity(const QByteArray &folder);

// The path taken from the working folder when it is relative.
QByteArray AbsolutePath(const QByteArray &path);
