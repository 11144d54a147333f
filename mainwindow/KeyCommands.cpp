#include "mainwindow/KeyCommands.h"

#include "app/Player.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"

void KeyDown(Player &player, int key, Qt::KeyboardModifiers modifiers)
{
    PlayerState &s = player.State;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    // Tests that stand apart: a key matches one of them at most.
    if ((key == Qt::Key_Left || key == Qt::Key_Up) && TrackCount(s) > 0) StepBack(player);
    if ((key == Qt::Key_Right || key == Qt::Key_Down) && TrackCount(s) > 0) StepForward(player);
    // Ctrl acts on its own key-down: held, it shows and hides the playlist window over and over.
    if (key == Qt::Key_Control) player.ShowPlaylistWindow(!player.PlaylistWindowShown());
    VolumeKey(player, key);
    if (key == Qt::Key_F5) SortPlaylist(player);
    if (key == Qt::Key_F6) {
        if (s.Tracks.isEmpty()) return;
        MixPlaylist(player);
    }

    // A chain: the dialogs of Shift+F2 and Shift+Insert end the handling, and
    // Shift+Delete clears without deleting too.
    if (key == Qt::Key_F2 && shift) {
        SavePlaylistDialog(player);
        return;
    }
    if (key == Qt::Key_Insert && shift) {
        LoadPlaylistDialog(player);
        return;
    }
    if (key == Qt::Key_Insert) AddTracksDialog(player);
    if (key == Qt::Key_Delete && shift) {
        ClearPlaylist(player);
        return;
    }
    if (key == Qt::Key_Delete) DeleteSelectedTrack(player);
    if (enter && !s.CurrentFile.isEmpty()) {
        if (s.PlayState == PlaybackState::Playing) StopPlayback(player);
        else PlayCurrent(player);
    }
}
