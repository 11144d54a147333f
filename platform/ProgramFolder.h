#pragma once
// The folder of the running program, known before the toolkit's application
// object is made (which is slow to make: it loads the display's libraries).
#include <QString>

// Absolute, links resolved; empty when the system does not say.
QString ProgramFolder();
