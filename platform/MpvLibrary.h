#pragma once
// libmpv and the 200 libraries it brings are loaded when first needed, not
// when the program starts: the window shows before they are in memory. The
// mpv_* functions are defined here and call into the library once loaded.

// Loads libmpv now, on the calling thread; false when it cannot be loaded.
// Safe from any thread; a second call waits for the first.
bool LoadMpvLibrary();

// Starts loading libmpv on a thread of its own, so that the first track
// opens without waiting for it.
void PreloadMpvLibrary();
