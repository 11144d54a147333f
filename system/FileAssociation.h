#pragma once
// The settings screen's extension selector and association button: velmot
// becomes the desktop's opener of files of the chosen extension.
class Player;

// The previous or next of the supported extensions, round; nothing without any.
void SelectPreviousExtension(Player &player);
void SelectNextExtension(Player &player);
// Asks, makes velmot the opener of the shown extension, and says so.
void AssociateExtension(Player &player);
