#include "playback/Monitor.h"

#include "app/Player.h"
#include "app/WindowCommands.h"
#include "platform/MediaEngine.h"
#include "playback/Gapless.h"
#include "playback/Levels.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"

void MonitorPlayback(Player &player)
{
    PlayerState &s = player.State;
    // The command line's track plays once the engine is ready: it loads on a
    // thread of its own, and the interface does not stop to wait for it.
    if (s.PendingStart && !s.Graph) player.Engines.Prepare();
    if (s.PendingStart && player.Engines.Ready()) {
        if (s.SelectedTrack == s.CurrentIndex) TakeCurrentFile(s);
        s.PendingStart = false;
        StartAtCurrent(player);
    }
    if (s.LastResult != 0 || !s.MediaPosition) return;
    TakeQueuedTrack(player);
    if (s.LastResult != 0 || !s.MediaPosition) return;

    s.StreamTitle = s.MediaPosition->StreamTitle();
    s.Tags = s.MediaPosition->Tags();
    // A live stream has no length: its time counts up, and its bar stays dark.
    s.Live = s.MediaPosition->IsLive();
    s.Duration = s.MediaPosition->Duration();
    if (s.Duration == 0 && !s.Live) return;
    s.Position = s.MediaPosition->Position();
    s.Progress = s.Live ? 0 : ProgressCells(s.Position, s.Duration);

    if (s.Live ? s.MediaPosition->Ended() : s.Position >= s.Duration) {
        // The video window goes, unless the track that follows has a picture to show in it.
        s.VideoHideDue = player.VideoWindowShown();
        s.Progress = 0;
        s.PlayState = PlaybackState::Stopped;
        s.CurrentIndex = s.PlayingIndex;
        AdvanceAtEnd(player);
        HideVideoWindowWhenDue(player);
    }
    if (s.BasicAudio) s.BasicAudio->SetVolume(VolumeForLevel(s.VolumeLevel));
    s.PositionDays = s.Position / 86400;
    s.DurationDays = s.Duration / 86400;
    QueueNextTrack(player);
}
