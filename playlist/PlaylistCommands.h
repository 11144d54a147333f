#pragma once
// The four playlist commands of the playlist window's menu and the main
// window's keys. None of them starts, stops or pauses a track, and none
// changes CurrentFile: a playing track plays on, moved or removed.
class Player;

// In a person's order of the paths; the first track is selected.
void SortPlaylist(Player &player);
// In a random order, each equally likely; the first track is selected.
void MixPlaylist(Player &player);
// Removes the selected track, then selects CurrentIndex.
void DeleteSelectedTrack(Player &player);
// Empties the playlist; CurrentIndex goes to 0.
void ClearPlaylist(Player &player);
