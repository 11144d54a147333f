#pragma once
struct PlayerState;

// The frame and slide bitmaps, the skin, the about image and the text colour.
void CreateBitmaps(PlayerState &state);
