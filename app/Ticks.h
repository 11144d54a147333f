#pragma once
// The player's two ticks, each a flat list of named steps over the player.
// The heartbeat runs them; tests call them directly.
class Player;
struct PlayerState;

// The frame tick: counts, the pointer over a full-screen picture, the skip
// of a track that failed to open, the start's visibility, the slide, the
// sleep countdown, the scroll of the name, and the frame. `framePeriods` is
// how many frame periods have passed since the last one: while nothing moves
// the heartbeat sleeps, and the counts go on by the time that passed.
void FrameTick(Player &player, int framePeriods = 1);
// The media tick: what is played, its position, its end and the volume;
// then whoever follows the player hears of it.
void MediaTick(Player &player);

// ---- Steps of the frame tick, in their order
// The counts that go by frame periods: the name's scroll.
void CountFramePeriods(PlayerState &state, int framePeriods);
// Once, at the first tick: the main window's saved visibility.
void ApplyStartupVisibility(Player &player);
// The slide between screens goes on by ten rows.
void SlideStep(PlayerState &state);
// The shown name is decoded when the file changed, and a long one scrolls on
// when its time has come (the player screen only).
void ScrollName(PlayerState &state);

// How long the heartbeat may wait for the next tick, in ms: a frame period
// while something moves each frame; while only a playing track's time runs,
// until the next change that shows (a second, a progress cell, the end);
// -1 while nothing can change without an outside event.
int NextTickDueMs(Player &player);
