#pragma once
struct PlayerState;

// After a failed open: go on with the next track (frame tick, step 3).
void SkipFailed(PlayerState &state);
