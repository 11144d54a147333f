#pragma once
// Commands that show or hide a whole window.
class Player;

void ToggleMainWindow(Player &player);
