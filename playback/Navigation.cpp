#include "playback/Navigation.h"

#include "app/Player.h"
#include "playlist/Tracks.h"

namespace {

// Every way of choosing ends the same: take the path, select it, play it.
void PlayChosen(Player &player, Streams streams)
{
    TakeCurrentFile(player.State);
    SelectCurrentTrack(player);
    PlayCurrent(player, streams);
}

void Step(Player &player, Streams streams, int direction)
{
    PlayerState &s = player.State;
    const int n = TrackCount(s);
    if (n == 0) return;
    s.CurrentIndex = s.PlayingIndex + direction;
    // Only a step forward wraps past the end; one back from beyond a shortened
    // list is refused by the read of the path list.
    if (s.CurrentIndex < 0) s.CurrentIndex = n - 1;
    else if (direction > 0 && s.CurrentIndex > n - 1) s.CurrentIndex = 0;
    if (s.PlayType == PlayTypeRandom) s.CurrentIndex = Random(s, n);
    const QByteArray pausedFile = s.CurrentFile;
    TakeCurrentFile(s);
    SelectCurrentTrack(player);
    // A step while paused plays the chosen track, not the paused one; when that
    // cannot be opened, the paused track stays paused, and the name, the
    // cursor and the next play stay with it.
    if (s.PlayState == PlaybackState::Paused) {
        if (!IsPlayable(s.CurrentFile, streams)) {
            s.CurrentFile = pausedFile;
            s.CurrentIndex = s.PlayingIndex;
            SelectCurrentTrack(player);
            return;
        }
        s.PlayState = PlaybackState::Stopped;
    }
    PlayCurrent(player, streams);
}

}  // namespace

void StepBack(Player &player, Streams streams)
{
    Step(player, streams, -1);
}

void StepForward(Player &player, Streams streams)
{
    Step(player, streams, +1);
}

void StepBack(Player &player)
{
    StepBack(player, Streams::Accepted);
}

void StepForward(Player &player)
{
    StepForward(player, Streams::Accepted);
}

void PlayTrackFromStart(Player &player, int index)
{
    PlayerState &s = player.State;
    s.CurrentIndex = index;
    s.SelectedTrack = index;
    TakeCurrentFile(s);
    // Stopped first, so that a paused track starts again from its beginning.
    s.PlayState = PlaybackState::Stopped;
    PlayCurrent(player);
}

void SkipFailed(Player &player)
{
    PlayerState &s = player.State;
    const int n = TrackCount(s);
    if (!s.OpenFailed || n == 0) return;
    s.OpenFailed = false;
    s.CurrentIndex += 1;
    if (s.CurrentIndex > n - 1 || s.CurrentIndex < 0) s.CurrentIndex = 0;
    if (s.PlayType == PlayTypeRandom) s.CurrentIndex = Random(s, n);
    PlayChosen(player, Streams::Accepted);
}

void AdvanceAtEnd(Player &player)
{
    PlayerState &s = player.State;
    const int n = TrackCount(s);
    if (n == 0) return;
    if (s.PlayType == PlayTypeRandom) {
        s.CurrentIndex = Random(s, n);
    } else if (s.PlayType == PlayTypeCircle) {
        s.CurrentIndex = (s.CurrentIndex >= 0 && s.CurrentIndex < n - 1) ? s.CurrentIndex + 1 : 0;
    } else {
        return;
    }
    PlayChosen(player, Streams::Accepted);
}
