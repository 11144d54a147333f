#pragma once
struct PlayerState;

// Counts the sleep timer down in the captions (frame tick, step 6).
void SleepCountdown(PlayerState &state);
