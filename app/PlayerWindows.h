#pragma once
// What the player's operations need of its windows. Playback, the playlist
// and the system commands act on PlayerState and reach a window only through
// this; Player implements it, the one place that knows the three windows.
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

class PlayerWindows {
public:
    virtual ~PlayerWindows() = default;

    // --- The playlist window's list, a view of PlayerState::Tracks ---
    // A replaced list and a removed row change inside these calls, so the
    // list hears of them before and after. Appended paths are told after the
    // fact: a folder scan tells them in batches.
    virtual void ReplacingTracks(const std::function<void()> &replace) = 0;
    virtual void RemovingTrack(int row, const std::function<void()> &remove) = 0;
    virtual void TracksAppended() = 0;
    // The list shows SelectedTrack selected and in view; nothing selected for -1.
    virtual void ShowSelectedTrack() = 0;
    // The row the user has selected in the list; -1 when none.
    virtual int SelectedRow() const = 0;
    // The rows the list shows: a running folder scan tells it of its newest tracks later.
    virtual int ShownRows() const = 0;

    // --- The windows ---
    virtual bool MainWindowShown() const = 0;
    virtual void ShowMainWindow(bool shown) = 0;
    virtual bool PlaylistWindowShown() const = 0;
    virtual void ShowPlaylistWindow(bool shown) = 0;
    virtual bool VideoWindowShown() const = 0;
    virtual void ShowVideoWindow(bool shown) = 0;
    // The blank pointer over the video window and its picture, or the normal one.
    virtual void HideVideoPointer(bool hidden) = 0;
    // Where the media engine draws the picture: the video window's panel.
    virtual QWidget *VideoSurface() const = 0;
    // Message boxes put their top-left corner here: the main window's.
    virtual QPoint MessageCorner() const = 0;
    // The language's captions on the playlist and video windows and their menus.
    virtual void ApplyCaptions() = 0;
    // The titles of the main, playlist and video windows.
    virtual void SetTitles(const QString &main, const QString &playlist, const QString &video) = 0;
    // Closes the main window as its close box does, which ends the program.
    virtual void CloseProgram() = 0;
};
