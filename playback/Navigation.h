#pragma once
// Choosing the track that plays next, and starting it.
class Player;

void StepBack(Player &player, bool acceptStreams);
void StepForward(Player &player, bool acceptStreams);
// After a failed open: go on with the next track (frame tick, step 3).
void SkipFailed(Player &player);
// At the end of a track: the next one by the play type.
void AdvanceAtEnd(Player &player);
