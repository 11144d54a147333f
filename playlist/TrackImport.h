#pragma once
// How tracks come in: drops, folder scans, the command line and the three
// playlist dialogs. A playlist file that cannot be read ends an import with
// a FileError.
#include "platform/Errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Player;

// The folders a scan could not read, told once after the scan; the tracks
// of the others are in the list by then.
class UnreadableFolders : public FileError {
public:
    using FileError::FileError;
};

// A folder is scanned; a file is added when its extension is supported.
void ImportPath(Player &player, const QByteArray &path);
// Every supported file below `folder`, sub-folders first by a person's order
// of names. Throws UnreadableFolders at the end when it met any.
void ImportFolder(Player &player, const QByteArray &folder);
// The lines of a playlist file become tracks (see ImportedLines).
void AppendPlaylistFile(Player &player, const QByteArray &path);
void AppendPlaylistFile(Player &player, const QString &fileName);

// Files and folders dropped on the playlist window, appended.
void ImportDrop(Player &player, const QList<QByteArray> &paths);
// The program's arguments replace the playlist and start playing once the
// media tick runs. An argument that fails is reported and the others still
// count; when none adds a track the playlist stays as it was.
void ImportCommandLine(Player &player, const QList<QByteArray> &arguments);

// The dialogs of the playlist window's menu and the main window's keys.
void AddTracksDialog(Player &player);
void SavePlaylistDialog(Player &player);
void LoadPlaylistDialog(Player &player);
