#pragma once
// What a key pressed in the main window does, on every screen and during a
// slide; it never changes the screen.
#include <Qt>

class Player;

// One key-down, auto-repeated ones too: a Qt::Key. Of the modifiers only
// Shift counts.
void KeyDown(Player &player, int key, Qt::KeyboardModifiers modifiers);
