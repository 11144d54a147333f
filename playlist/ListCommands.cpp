/*
 * Decides whether a double click or Enter on the list starts the selected track or stops the one
 * that plays. Both compare the track at CurrentIndex with CurrentFile, and otherwise pass the
 * view's selected row to PlayTrackFromStart.
 */
#include "playlist/ListCommands.h"

#include "platform/Errors.h"
#include "app/Player.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"

namespace {
// The track at CurrentIndex; IndexError when that lies outside the list.
const QByteArray &CurrentTrack(const PlayerState &s)
{
    if (s.CurrentIndex < 0 || s.CurrentIndex >= s.Tracks.size()) throw IndexError(s.CurrentIndex);
    return s.Tracks[s.CurrentIndex];
}
}  // namespace

void PlayClickedTrack(Player &player)
{
    PlayerState &s = player.State;
    const QByteArray &track = CurrentTrack(s);
    // Paths are compared, not rows: with one path listed twice, a double click on either copy
    // stops it while it plays.
    const bool playingThis = track == s.CurrentFile && s.PlayState == PlaybackState::Playing;
    if (playingThis && IsStreamUrl(track)) return;
    if (playingThis) {
        StopPlayback(player);
        s.Progress = 0;
        return;
    }
    PlayTrackFromStart(player, player.SelectedRow());
}

void PlaySelectedTrack(Player &player)
{
    PlayerState &s = player.State;
    const int row = player.SelectedRow();
    if (row < 0 || row > s.Tracks.size() - 1) return;
    if (s.PlayState == PlaybackState::Playing && CurrentTrack(s) == s.CurrentFile) {
        StopPlayback(player);
        return;
    }
    PlayTrackFromStart(player, row);
}
