#pragma once
// The toolkit's own texts (the file and colour dialogs, the names of keys
// in menus) in the interface's language: Qt's translations of itself, as
// the system has them (Debian's qt6-translations-l10n).
#include <QString>

// Uses the toolkit's translation for `locale` ("de", "pt_BR"), or its own
// English for an empty name or a language it has no translation of.
// Returns whether a translation was loaded.
bool UseToolkitLanguage(const QString &locale);

// What a language's locale file may say: a language code with an optional
// region, as "de" or "pt_BR"; an empty name otherwise.
QString LocaleName(const QByteArray &text);
