#pragma once
class Player;

// Hides a pointer left still over a full-screen picture, and shows it again
// at once when it moves or the picture goes. The frame tick calls it first.
void UpdateIdleCursor(Player &player);
