#pragma once
// The two texts of the player screen: the file name, cut or scrolled to 44
// characters, and the time "hh:mm:ss/hh:mm:ss".
#include <QString>

struct PlayerState;

inline constexpr int ShownNameLength = 44;  // characters the name line holds
inline constexpr int ScrollEveryTicks = 24; // frame ticks per scroll step, about 0.72 s

// Runs once per player-screen frame: moves the scroll on by its tick count and
// gives the part of the current file's name to show. Lengths count
// characters, so a name is never cut inside one.
QString ShownName(PlayerState &state);

// Both values are fractions of a day; whole days are dropped.
QString TimeText(double positionDays, double durationDays);

inline constexpr int TimeTextLength = 17;  // "hh:mm:ss/hh:mm:ss"
// The same text into `out`, for a caller that keeps it without a string.
void WriteTimeText(double positionDays, double durationDays, QChar (&out)[TimeTextLength]);
