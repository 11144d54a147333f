#include "playback/Navigation.h"

#include "app/Player.h"
#include "playback/PlaybackControl.h"
#include "playlist/PlayForm.h"

namespace {

int TrackCount(Player &player)
{
    return int(player.playForm->ListBox1.Items.size());
}

// Every way of choosing ends the same: take the path, select it, play it.
void PlayChosen(Player &player, bool acceptStreams)
{
    player.playForm->TakeCurrentFile();
    player.playForm->SelectIndex();
    PlayCurrent(player, acceptStreams);
}

void Step(Player &player, bool acceptStreams, int direction)
{
    PlayerState &s = player.State;
    const int n = TrackCount(player);
    if (n == 0) return;
    s.CurrentIndex = s.PlayingIndex + direction;
    // Only a step forward wraps past the end; one back from beyond a shortened
    // list is refused by the read of the path list.
    if (s.CurrentIndex < 0) s.CurrentIndex = n - 1;
    else if (direction > 0 && s.CurrentIndex > n - 1) s.CurrentIndex = 0;
    if (s.PlayType == "RANDOM") s.CurrentIndex = Random(s, n);
    player.playForm->TakeCurrentFile();
    player.playForm->SelectIndex();
    // A step while paused plays the chosen track, not the paused one; when that
    // cannot be opened, the paused track stays paused rather than playing on
    // under another track's name.
    if (s.PlayState == 2) {
        if (!IsPlayable(s.CurrentFile, acceptStreams)) return;
        s.PlayState = 0;
    }
    PlayCurrent(player, acceptStreams);
}

}  // namespace

void StepBack(Player &player, bool acceptStreams)
{
    Step(player, acceptStreams, -1);
}

void StepForward(Player &player, bool acceptStreams)
{
    Step(player, acceptStreams, +1);
}

void SkipFailed(Player &player)
{
    PlayerState &s = player.State;
    const int n = player.playForm ? TrackCount(player) : 0;
    if (!s.OpenFailed || n == 0) return;
    s.OpenFailed = false;
    s.CurrentIndex += 1;
    if (s.CurrentIndex > n - 1 || s.CurrentIndex < 0) s.CurrentIndex = 0;
    if (s.PlayType == "RANDOM") s.CurrentIndex = Random(s, n);
    PlayChosen(player, true);
}

void AdvanceAtEnd(Player &player)
{
    PlayerState &s = player.State;
    const int n = TrackCount(player);
    if (n == 0) return;
    if (s.PlayType == "RANDOM") {
        s.CurrentIndex = Random(s, n);
    } else if (s.PlayType == "CIRCLE") {
        s.CurrentIndex = (s.CurrentIndex >= 0 && s.CurrentIndex < n - 1) ? s.CurrentIndex + 1 : 0;
    } else {
        return;
    }
    PlayChosen(player, true);
}
