#pragma once
// The interface texts: one language file of 35 lines, res/lang<N>.txt.
#include <QString>

class Player;
struct PlayerState;

QString LanguageFileName(const PlayerState &state, int index);

// Reads the file of LanguageIndex into Texts. A file that cannot be opened
// throws FileError and leaves Texts as they were.
void LoadLanguage(PlayerState &state);

// Copies Texts into the captions of the playlist and video windows and their menus.
void ApplyLanguageCaptions(Player &player);

// The settings screen's language selector: step, reload, re-caption.
void SelectPreviousLanguage(Player &player);
void SelectNextLanguage(Player &player);
