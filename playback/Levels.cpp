#include "playback/Levels.h"

#include <algorithm>
#include <array>
#include <cmath>

int32_t VolumeForLevel(int32_t level)
{
    static constexpr std::array<int32_t, 8> Table = {-10000, -2900, -1900, -1200, -750, -500, -250, 0};
    return Table[size_t(std::clamp(level, 0, 7))];
}

int32_t ProgressCells(double position, double duration)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return int32_t(std::nearbyint(position / (duration / 50)));
}
