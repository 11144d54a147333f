#pragma once
class Player;

// Counts the sleep timer down in the window captions; the frame tick calls it
// before the frame is drawn.
void SleepCountdown(Player &player);
