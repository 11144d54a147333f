#pragma once
struct PlayerState;

// Hides a still cursor over a full-screen video (frame tick, step 2).
void UpdateIdleCursor(PlayerState &state);
