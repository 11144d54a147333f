#pragma once
// The interface texts: one language file of 35 lines, res/lang<N>.txt.
#include <QString>

class Player;
struct PlayerState;

QString LanguageFileName(const PlayerState &state, int index);

// The longest line of a language file; the texts are captions and menu entries.
inline constexpr int MaxLanguageLineBytes = 1024;

// The locale a language names in res/lang<N>.locale, beside its texts, for
// the toolkit's own texts; empty when the file is missing or names none.
QString ReadLocaleName(const PlayerState &state, int index);

// Reads the file of LanguageIndex into Texts, and its locale into LanguageLocale: its first lines, one per text,
// each UTF-8 of at most MaxLanguageLineBytes bytes. A file that cannot be
// read as that throws FileError and leaves Texts as they were.
void LoadLanguage(PlayerState &state);

// Copies Texts into the captions of the playlist and video windows and their menus.
void ApplyLanguageCaptions(Player &player);

// The settings screen's language selector: step, reload, re-caption.
void SelectPreviousLanguage(Player &player);
void SelectNextLanguage(Player &player);
