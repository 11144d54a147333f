#include "playback/Navigation.h"

#include "app/Player.h"
#include "playlist/Tracks.h"

namespace {

// After `tried` failed: a random entry the pass has not tried yet. Drawn
// again until one comes up, which over a whole pass costs about n log n
// draws; once every entry was tried (the list grew meanwhile, say), any.
int32_t UntriedAtRandom(PlayerState &s, int32_t n, int32_t tried)
{
    std::vector<bool> &done = s.TriedInPass;
    if (done.size() != size_t(n)) {
        // The pass's first failure, or a list that changed under it.
        done.assign(size_t(n), false);
        s.UntriedInPass = n;
    }
    if (tried >= 0 && tried < n && !done[size_t(tried)]) {
        done[size_t(tried)] = true;
        --s.UntriedInPass;
    }
    if (s.UntriedInPass <= 0) return Random(s, n);
    for (;;) {
        const int32_t pick = Random(s, n);
        if (!done[size_t(pick)]) return pick;
    }
}

// The entry after `from`, which could not be played, in the direction, by
// the play order: wrapping at both ends, or an entry at random that the pass
// has not tried.
int32_t NextByOrder(PlayerState &s, int32_t from, int direction)
{
    const int n = TrackCount(s);
    if (s.PlayType == PlayTypeRandom) return UntriedAtRandom(s, n, from);
    int32_t next = from + direction;
    if (next > n - 1 || next < 0) next = direction > 0 ? 0 : n - 1;
    return next;
}

// Takes the path at CurrentIndex; an entry that cannot even be opened is
// told and passed over in the direction, within the pass. False when the
// pass ran out first.
bool TakePlayable(Player &player, Streams streams, int direction)
{
    PlayerState &s = player.State;
    TakeCurrentFile(s);
    while (!IsPlayable(s.CurrentFile, streams)) {
        TellPlayFailure(player, s.CurrentFile, NotPlayableReason(s.CurrentFile, streams));
        if (--s.TriesLeft <= 0) return false;
        s.CurrentIndex = NextByOrder(s, s.CurrentIndex, direction);
        TakeCurrentFile(s);
    }
    return true;
}

// Every way of choosing ends the same: take the path, select it, play it;
// what cannot be played is passed over, and a pass that finds nothing stops.
void PlayChosen(Player &player, Streams streams, int direction)
{
    const bool found = TakePlayable(player, streams, direction);
    SelectCurrentTrack(player);
    if (found) PlayCurrentInPass(player, streams);
    else EndFruitlessPass(player);
}

void Step(Player &player, Streams streams, int direction)
{
    PlayerState &s = player.State;
    const int n = TrackCount(s);
    if (n == 0) return;
    BeginPass(s);
    s.PassDirection = direction;
    // From the track that opens, while one does: a second press goes on past it.
    s.CurrentIndex = (s.OpenPending ? s.CurrentIndex : s.PlayingIndex) + direction;
    // Only a step forward wraps past the end; one back from beyond a shortened
    // list is refused by the read of the path list.
    if (s.CurrentIndex < 0) s.CurrentIndex = n - 1;
    else if (direction > 0 && s.CurrentIndex > n - 1) s.CurrentIndex = 0;
    if (s.PlayType == PlayTypeRandom) s.CurrentIndex = Random(s, n);
    const QByteArray pausedFile = s.CurrentFile;
    const bool found = TakePlayable(player, streams, direction);
    // A step while paused plays the chosen track, not the paused one; when
    // nothing else can be opened, the paused track stays paused, and the
    // name, the cursor and the next play stay with it.
    if (s.PlayState == PlaybackState::Paused) {
        if (!found || s.CurrentIndex == s.PlayingIndex) {
            s.CurrentFile = pausedFile;
            s.CurrentIndex = s.PlayingIndex;
            SelectCurrentTrack(player);
            return;
        }
        s.PlayState = PlaybackState::Stopped;
    }
    SelectCurrentTrack(player);
    if (found) PlayCurrentInPass(player, streams);
    else EndFruitlessPass(player);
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
    // The failed open was one try of the pass.
    if (--s.TriesLeft <= 0) {
        EndFruitlessPass(player);
        return;
    }
    s.CurrentIndex = NextByOrder(s, s.CurrentIndex, s.PassDirection);
    PlayChosen(player, Streams::Accepted, s.PassDirection);
}

void StartAtCurrent(Player &player)
{
    PlayerState &s = player.State;
    const bool inList = s.CurrentIndex >= 0 && s.CurrentIndex < TrackCount(s) && s.Tracks[s.CurrentIndex] == s.CurrentFile;
    if (!inList || IsPlayable(s.CurrentFile, Streams::Accepted)) {
        PlayCurrent(player);
        return;
    }
    // A first entry that is gone is passed over, as one that cannot open is.
    BeginPass(s);
    PlayChosen(player, Streams::Accepted, +1);
}

void AdvanceAtEnd(Player &player)
{
    PlayerState &s = player.State;
    const int n = TrackCount(s);
    if (n == 0) return;
    BeginPass(s);
    if (s.PlayType == PlayTypeRandom) {
        s.CurrentIndex = Random(s, n);
    } else if (s.PlayType == PlayTypeCircle) {
        s.CurrentIndex = (s.CurrentIndex >= 0 && s.CurrentIndex < n - 1) ? s.CurrentIndex + 1 : 0;
    } else {
        return;
    }
    PlayChosen(player, Streams::Accepted, +1);
}
