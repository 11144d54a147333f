#pragma once
// What the two bars of the player screen stand for: a volume level in the
// engine's units, and a position in lit progress cells.
#include <cstdint>

// The engine volume of a level, in hundredths of a decibel; levels outside 0-7 are clamped.
int32_t VolumeForLevel(int32_t level);
// Lit cells of the 50-cell bar, rounded half to even.
int32_t ProgressCells(double position, double duration);
