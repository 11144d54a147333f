#pragma once
// The media tick: progress, shown times, the end of a track and the volume.

class Player;

// One tick of the media timer.
void MonitorPlayback(Player &player);
