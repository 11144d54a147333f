#include "playback/Monitor.h"

#include "app/Player.h"
#include "platform/MediaEngine.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"

#include <algorithm>
#include <array>
#include <cmath>

int32_t VolumeForLevel(int32_t level)
{
    static constexpr std::array<int32_t, 8> Table = {-10000, -2900, -1900, -1200, -750, -500, -250, 0};
    return Table[size_t(std::clamp(level, 0, 7))];
}

int32_t ProgressCells(double position, double duration)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return int32_t(std::nearbyint(position / (duration / 50)));
}

void MonitorPlayback(Player &player)
{
    PlayerState &s = player.State;
    if (s.PendingStart) {
        if (s.SelectedTrack == s.CurrentIndex) TakeCurrentFile(s);
        s.PendingStart = false;
        PlayCurrent(player);
    }
    if (s.LastResult != 0 || !s.MediaPosition) return;

    s.Duration = s.MediaPosition->Duration();
    if (s.Duration == 0) return;
    s.Position = s.MediaPosition->Position();
    s.Progress = ProgressCells(s.Position, s.Duration);

    if (s.Position >= s.Duration) {
        if (player.VideoWindowShown()) player.ShowVideoWindow(false);
        s.Progress = 0;
        s.PlayState = PlaybackState::Stopped;
        s.CurrentIndex = s.PlayingIndex;
        AdvanceAtEnd(player);
    }
    if (s.BasicAudio) s.BasicAudio->SetVolume(VolumeForLevel(s.VolumeLevel));
    s.PositionDays = s.Position / 86400;
    s.DurationDays = s.Duration / 86400;
}
