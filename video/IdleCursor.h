#pragma once
class Player;

// Hides a still cursor over a full-screen video; the frame tick calls it first.
void UpdateIdleCursor(Player &player);
