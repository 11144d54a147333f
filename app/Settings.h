#pragma once
// The keys of config.ini: which field each fills at start and what is
// written back at shutdown, in the order the file has always had them.
#include <QByteArray>
#include <QPoint>
#include <QSize>

struct PlayerState;

// Step 6 and 7 of the main window's creation: filter, visibility, counter,
// volume, main window position and the OPTIONS section.
void ReadMainSettings(PlayerState &state);

// Step 10: the playlist window's settings; the position defaults derive from
// where the main window stands now.
void ReadPlaylistWindowSettings(PlayerState &state, QPoint mainWindowPos);

// PLAYLIST_VISIBLE as the playlist window's creation reads it.
int32_t ReadPlaylistVisible(PlayerState &state);

// The main window's close: PLAYLIST_VISIBLE, MAIN_WINDOW_VISIBLE.
void WriteVisibility(PlayerState &state, bool playlistShown, bool mainShown);

// The playlist window's destruction: its client size.
void WritePlaylistSize(PlayerState &state, QSize clientSize);

// What the main window's destruction reads off the live windows.
struct WindowPlaces {
    QPoint main;
    QPoint playlist;
    QByteArray playlistState;  // "WSNORMAL", "WSMINIMIZED" or "WSMAXIMIZED"
};

// The main window's destruction: every remaining key.
void WriteRemainingSettings(PlayerState &state, const WindowPlaces &places);
