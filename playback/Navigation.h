#pragma once
// Choosing the track that plays next, and starting it.
#include "playback/PlaybackControl.h"

class Player;

// The track before or after the one playing, by the play type.
void StepBack(Player &player, Streams streams);
void StepForward(Player &player, Streams streams);
void StepBack(Player &player);     // streams accepted
void StepForward(Player &player);  // streams accepted
// Makes track `index` the current one and plays it from its beginning, also
// when it is the paused one. The list's selection is the caller's.
void PlayTrackFromStart(Player &player, int index);
// After a failed open, the frame tick goes on with the next track, in the
// direction the pass was going (a step back goes on back).
void SkipFailed(Player &player);
// The start the command line or a hand-over asked for: the current track,
// or the first after it that can be opened at all.
void StartAtCurrent(Player &player);
// At the end of a track, the media tick goes on with the next one by the play type.
void AdvanceAtEnd(Player &player);
