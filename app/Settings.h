#pragma once
// The keys of config.ini: which field each fills at start and what is
// written back at shutdown, in the order the file has always had them. Each
// step reads the file once; each step's keys are written in one replacement
// of the file, so a close cut off anywhere leaves each step's keys all old or all new.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

struct PlayerState;

// Read as the main window is made: filter, visibility, counter, volume, the
// main and video windows' places and the OPTIONS section.
void ReadMainSettings(PlayerState &state);

// Read as the main window is made, once it stands in its place: the playlist
// window's settings, whose position defaults derive from the main window's.
void ReadPlaylistWindowSettings(PlayerState &state, QPoint mainWindowPos);

// PLAYLIST_VISIBLE, read as the playlist window is made.
int32_t ReadPlaylistVisible(PlayerState &state);

// At the close of the main window: PLAYLIST_VISIBLE, MAIN_WINDOW_VISIBLE.
void WriteVisibility(PlayerState &state, bool playlistShown, bool mainShown);

// At shutdown: the playlist window's client size.
void WritePlaylistSize(PlayerState &state, QSize clientSize);

// What the shutdown reads off the windows before they go.
struct WindowPlaces {
    QPoint main;
    QPoint playlist;
    QByteArray playlistState;  // "WSNORMAL", "WSMINIMIZED" or "WSMAXIMIZED"
    // The video window's place (its frame) and client size, out of full screen.
    QRect video;
};

// The sides of a saved video window that are read back; others give 640 x 480.
constexpr int32_t MinVideoLength = 64;
constexpr int32_t MaxVideoLength = 16384;

// At shutdown, after the playlist window's size: every remaining key.
void WriteRemainingSettings(PlayerState &state, const WindowPlaces &places);
