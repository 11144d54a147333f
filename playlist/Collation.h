#pragma once
// How names and paths are put in order for a person.
#include <QCollator>

// Case-insensitive, by the user's locale; with `numbers`, digits compare by
// value ("2" before "10"). The C locale has no collation of its own and
// would order by code point, so it gets the common (root) rules instead.
QCollator PersonCollator(bool numbers);
