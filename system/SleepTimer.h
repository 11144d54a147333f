#pragma once
// The sleep timer: 30 minutes more with each press, up to 3 hours, counted
// down in the window titles; at its end the computer is switched off and the
// player closes as it always does, saving everything.
class Player;

// Starts the timer, or gives it 30 minutes more, up to 3 hours.
void ExtendSleepTimer(Player &player);
// Stops it, running or not, and gives the windows their titles back.
void CancelSleepTimer(Player &player);
// The frame tick's step before the frame is drawn: the titles show the time
// left, and each change of the clock's second counts one second down.
void SleepCountdown(Player &player);

// A media-tick step: the machine is kept from sleeping while a track plays,
// and may sleep again once it is paused or stopped (Shutdown lets go at the end).
void HoldSleepWhilePlaying(Player &player);
