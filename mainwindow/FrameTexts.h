#pragma once
// The two texts of the player screen: the file name, cut or scrolled to 44
// characters, and the time "hh:mm:ss/hh:mm:ss".
#include "app/NameScroll.h"

#include <QString>

struct PlayerState;

// The part of the current file's name to show, from ScrollPos when it
// scrolls (the frame tick moves it on). Lengths count characters, so a name
// is never cut inside one. Writes nothing.
QString ShownName(const PlayerState &state);

// Both values are fractions of a day; whole days are dropped. A live stream
// shows only the time it has played.
QString TimeText(double positionDays, double durationDays, bool live = false);

inline constexpr int TimeTextLength = 17;  // "hh:mm:ss/hh:mm:ss"
// The same text into `out`, for a caller that keeps it without a string.
void WriteTimeText(double positionDays, double durationDays, bool live, QChar (&out)[TimeTextLength]);
