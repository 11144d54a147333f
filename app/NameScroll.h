#pragma once
// The current file's name as the player screen shows it: decoded once per
// file, and a long one scrolled a character at a time.
#include <QStringView>

struct PlayerState;

inline constexpr int ShownNameLength = 44;  // characters the name line holds
inline constexpr int ScrollEveryTicks = 24; // frame ticks per scroll step, about 0.72 s

// Characters of `text`: a pair of UTF-16 units beyond the first plane counts once.
qsizetype CharCount(QStringView text);
// Where character `n` (from 0) starts; the end when the text is shorter.
qsizetype CharOffset(QStringView text, qsizetype n);

// ShownNameText follows CurrentFile: decoded again only when the file changed.
// Stopped after a failure to play, it is PlayFailure instead.
void RefreshShownName(PlayerState &state);
