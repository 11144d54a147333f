#include "playback/Gapless.h"

#include "app/Player.h"
#include "platform/FileNames.h"
#include "platform/MediaEngine.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"

namespace {

// QueuedIndex once the choice fell on an entry that is left to the end of
// the track (a stream, a missing file), or on none.
constexpr int32_t NothingQueued = -2;

// The entry the end of the playing track goes on to, as AdvanceAtEnd picks
// it; -1 when the play type stops there.
int32_t FollowingIndex(PlayerState &s)
{
    const int n = TrackCount(s);
    if (n == 0) return -1;
    if (s.PlayType == PlayTypeRandom) return Random(s, n);
    if (s.PlayType == PlayTypeCircle) return s.PlayingIndex >= 0 && s.PlayingIndex < n - 1 ? s.PlayingIndex + 1 : 0;
    return -1;
}

// What the queued track (or the choice of none) was chosen from is as it was.
bool ChoiceStillRight(const PlayerState &s)
{
    if (s.QueuedPlayType != s.PlayType || s.QueuedListSize != s.Tracks.size() || s.QueuedAfter != s.PlayingIndex)
        return false;
    if (s.QueuedIndex == NothingQueued) return true;
    return s.QueuedIndex >= 0 && s.QueuedIndex < s.Tracks.size() && s.Tracks[s.QueuedIndex] == s.QueuedFile;
}

// Only a local track with an end, playing as sound only, is followed
// without a gap; streams and pictures change as before.
bool CanQueueAfter(const PlayerState &s)
{
    return s.PlayState == PlaybackState::Playing && !s.OpenPending && s.LastResult == 0 && s.MediaControl &&
           !s.Live && s.Duration > 0 && s.VideoAttachResult != 0 && !IsStreamUrl(s.CurrentFile);
}

}  // namespace

void QueueNextTrack(Player &player)
{
    PlayerState &s = player.State;
    if (!CanQueueAfter(s)) {
        if (s.QueuedIndex >= 0 && s.Graph) s.Graph->ClearQueue();
        ForgetQueuedTrack(s);
        return;
    }
    if (s.QueuedIndex != -1 && ChoiceStillRight(s)) return;
    if (s.QueuedIndex >= 0) s.Graph->ClearQueue();
    ForgetQueuedTrack(s);
    // Chosen once for this track, list and play type: a random pick is
    // made here, and stays until one of them changes.
    s.QueuedPlayType = s.PlayType;
    s.QueuedListSize = s.Tracks.size();
    s.QueuedAfter = s.PlayingIndex;
    s.QueuedIndex = NothingQueued;
    const int32_t next = FollowingIndex(s);
    if (next < 0) return;
    const QByteArray &file = s.Tracks[next];
    // What cannot be opened is left to the end of the track, which passes over it.
    if (IsStreamUrl(file) || !IsExistingFile(file) || s.Graph->Queue(file) != 0) return;
    s.QueuedIndex = next;
    s.QueuedFile = file;
}

void TakeQueuedTrack(Player &player)
{
    PlayerState &s = player.State;
    if (s.QueuedIndex < 0 || !s.Graph) return;
    const int32_t outcome = s.Graph->QueuedOutcome();
    if (outcome == MediaEngine::OpenPending) return;
    // As the end of the track does: the next one, chosen as it chose.
    s.CurrentIndex = s.QueuedIndex;
    ForgetQueuedTrack(s);
    TakeCurrentFile(s);
    SelectCurrentTrack(player);
    BeginPass(s);
    s.Position = s.Duration = s.PositionDays = s.DurationDays = 0;
    s.Progress = 0;
    s.StreamTitle.clear();
    s.Tags = {};
    if (outcome != 0) {
        // As a failed open: told, and the frame tick goes on with the next.
        s.PlayState = PlaybackState::Stopped;
        s.LastResult = outcome;
        s.OpenFailed = true;
        TellPlayFailure(player, s.CurrentFile, s.Graph->FailureText(outcome));
        return;
    }
    ShowOpenedMedia(player);
    NowPlaying(s);
}
