#pragma once
// What the player's core needs of its windows. Playback, the playlist, the
// system commands, the ticks and the start and end act on PlayerState and
// reach a window only through this table of calls, which the composition
// root (DesktopPlayer), the one place that knows the three windows, fills
// in. A table and not a class to derive from: the core names no window,
// not even through the names of a window's own functions.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
enum class MainScreen : uint8_t;
struct WindowPlaces;

struct PlayerWindows {
    // --- Made at the start, let go at the end ---
    // The main window, placed at MainLeft/MainTop with the skin of SkinIndex
    // read; throws FileError when an image cannot be read.
    std::function<void()> MakeMainWindow;
    std::function<void()> MakeVideoWindow;
    // Placed, sized, coloured and shown or hidden from the settings read.
    std::function<void()> MakePlaylistWindow;
    // The main window is there (the start got past it) and not yet let go.
    std::function<bool()> HasMainWindow;
    // The main window was closed: the program ends.
    std::function<bool()> MainWindowClosed;
    // Where the windows stand, for the settings file; the playlist's client size.
    std::function<WindowPlaces()> Places;
    std::function<QSize()> PlaylistClientSize;
    // The main window's canvases end and its images go.
    std::function<void()> ReleaseMainImages;
    // The windows go, last made first.
    std::function<void()> DestroyWindows;

    // --- The playlist window's list, a view of PlayerState::Tracks ---
    // A replaced list and a removed row change inside these calls, so the
    // list hears of them before and after. Appended paths are told after the
    // fact: a folder scan tells them in batches.
    std::function<void(const std::function<void()> &replace)> ReplacingTracks;
    std::function<void(int row, const std::function<void()> &remove)> RemovingTrack;
    std::function<void()> TracksAppended;
    // The list shows SelectedTrack selected and in view; nothing selected for -1.
    std::function<void()> ShowSelectedTrack;
    // The row the user has selected in the list; -1 when none.
    std::function<int()> SelectedRow;
    // The rows the list shows: a running folder scan tells it of its newest tracks later.
    std::function<int()> ShownRows;

    // --- The main window's picture ---
    // Draws the frame of the state as it now is; only what changed reaches the screen.
    std::function<void()> DrawFrame;
    // Begins the slide to `target`, whose background starts at `sourceRow` of `source`.
    std::function<void(MainScreen target, const QImage &source, int sourceRow)> SlideTo;
    // Reads the skin of SkinIndex and shows it; throws when it cannot be
    // read, and the skin shown stays.
    std::function<void()> ShowSkin;
    // The main window is shown and not minimised: its picture can be seen.
    std::function<bool()> MainWindowSeen;

    // --- The windows ---
    std::function<bool()> MainWindowShown;
    std::function<void(bool)> ShowMainWindow;
    // Shows the main window above the others and gives it the keys.
    std::function<void()> RaiseMainWindow;
    std::function<bool()> PlaylistWindowShown;
    std::function<void(bool)> ShowPlaylistWindow;
    std::function<bool()> VideoWindowShown;
    std::function<void(bool)> ShowVideoWindow;
    // The blank pointer over the video window and its picture, or the normal one.
    std::function<void(bool)> HideVideoPointer;
    // Where the media engine draws the picture: the video window's panel.
    std::function<QWidget *()> VideoSurface;
    // Message boxes put their top-left corner here: the main window's.
    std::function<QPoint()> MessageCorner;
    // The language's captions on the playlist and video windows and their menus.
    std::function<void()> ApplyCaptions;
    // The titles of the main, playlist and video windows.
    std::function<void(const QString &main, const QString &playlist, const QString &video)> SetTitles;
    // Closes the main window as its close box does, which ends the program.
    std::function<void()> CloseProgram;
};
