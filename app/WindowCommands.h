#pragma once
// Commands that show or hide a whole window.
class Player;

void ToggleMainWindow(Player &player);
void TogglePlaylistWindow(Player &player);
void ToggleVideoWindow(Player &player);
// Hides the video window when it shows (the current media has ended or goes).
void HideVideoWindow(Player &player);
// The hide a track's end put off, once no open is under way (VideoHideDue).
void HideVideoWindowWhenDue(Player &player);
