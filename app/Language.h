#pragma once
// The interface texts: one language file of 35 lines, res/lang<N>.txt.
#include <QString>

struct PlayerState;
class TplayForm;
class TcinemaForm;

QString LanguageFileName(const PlayerState &state, int index);

// Reads the file of LanguageIndex into Texts. A file that cannot be opened
// throws FileError and leaves Texts as they were.
void LoadLanguage(PlayerState &state);

// Copies Texts into the captions of the playlist and video windows and their menus.
void ApplyLanguageCaptions(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm);

// The settings screen's language selector: step, reload, re-caption.
void SelectPreviousLanguage(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm);
void SelectNextLanguage(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm);
