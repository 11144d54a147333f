#pragma once
// What a press of a mouse button on the main window does: each screen's
// table of rectangle, button, condition and command.
#include <Qt>

class Player;

// One press (a double click's second press too), tested at the pointer's
// recorded place against the rows of the screen shown. A slide takes none.
void MouseDown(Player &player, Qt::MouseButton button);

// The about screen's two pages: velmot's user guide, and the folder of its
// settings and default playlist.
void OpenUserGuide(Player &player);
void OpenSettingsFolder(Player &player);

// The menu screen's picture: the skin before or after the shown one, round.
void PreviousSkin(Player &player);
void NextSkin(Player &player);
