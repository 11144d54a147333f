#pragma once
// The media tick: progress, shown times, the end of a track and the volume.
#include <cstdint>

class Player;

// The engine volume of a level, in hundredths of a decibel; levels outside 0-7 are clamped.
int32_t VolumeForLevel(int32_t level);
// Lit cells of the 50-cell bar, rounded half to even.
int32_t ProgressCells(double position, double duration);
// One tick of the media timer.
void MonitorPlayback(Player &player);
