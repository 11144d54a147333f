#pragma once
// The default playlist, playlist.velmot in the settings folder: the list of
// the last run, read at start and written at the close.
#include <QString>

class Player;
struct PlayerState;

QString DefaultPlaylistName(const PlayerState &state);
// Replaces the playlist with the file's tracks and selects the first. None
// there is an empty playlist; one that cannot be read throws FileError and
// is never replaced in this run.
void LoadDefaultPlaylist(Player &player);
// Throws FileError when the file cannot be written, or could not be read at start.
void SaveDefaultPlaylist(const PlayerState &state);
