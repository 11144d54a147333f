// Each step guards itself: it returns at once when it has nothing to do, so
// the ticks read as the list of what happens, in order (as mpv's play loop does).
#include "app/Ticks.h"

#include "app/Heartbeat.h"
#include "app/NameScroll.h"
#include "app/Player.h"
#include "app/WindowCommands.h"
#include "platform/Clock.h"
#include "platform/MediaEngine.h"
#include "playback/Monitor.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"
#include "system/SleepTimer.h"
#include "video/IdleCursor.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int SlideRows = 10;  // rows per tick
}  // namespace

void FrameTick(Player &player, int framePeriods)
{
    CountFramePeriods(player.State, framePeriods);
    UpdateIdleCursor(player);
    SettleOpen(player);
    SkipFailed(player);
    HideVideoWindowWhenDue(player);
    ApplyStartupVisibility(player);
    SlideStep(player.State);
    SleepCountdown(player);
    ScrollName(player.State);
    player.DrawFrame();
}

void MediaTick(Player &player)
{
    MonitorPlayback(player);
    HoldSleepWhilePlaying(player);
    if (player.AfterMediaTick) player.AfterMediaTick();
}

void CountFramePeriods(PlayerState &state, int framePeriods)
{
    state.ScrollTicks += framePeriods;
}

void ApplyStartupVisibility(Player &player)
{
    PlayerState &s = player.State;
    if (s.StartupApplied) return;
    const bool shown = player.MainWindowShown();
    bool wanted = shown;
    if (s.MainVisibleSetting == 0) wanted = false;
    else if (s.MainVisibleSetting == 1) wanted = true;
    // Never hide the last visible window: the player could then only be killed.
    if (!wanted && !player.PlaylistWindowShown()) wanted = shown;
    if (wanted != shown) player.ShowMainWindow(wanted);
    s.StartupApplied = true;
}

void SlideStep(PlayerState &s)
{
    if (s.TransitionOffset <= 0) return;
    s.TransitionOffset -= SlideRows;
    if (s.TransitionOffset <= 0) {
        s.ActiveScreen = s.TransitionTarget;
        s.TransitionOffset = 0;
    }
}

void ScrollName(PlayerState &s)
{
    if (s.ActiveScreen != MainScreen::Player) return;
    RefreshShownName(s);
    // Past its time too: the ticks that a sleep of the heartbeat left out count.
    if (s.ScrollTicks >= ScrollEveryTicks) {
        s.ScrollTicks = 0;
        s.ScrollPos += 1;
    }
    const qsizetype length = CharCount(s.ShownNameText);
    if (length > ShownNameLength && s.ScrollNames && length < s.ScrollPos + ShownNameLength - 1) s.ScrollPos = 1;
}

namespace {

// Something changes on every frame tick, or is looked at on each.
bool MovesEachFrame(Player &player)
{
    const PlayerState &s = player.State;
    return !s.StartupApplied || s.PendingStart || s.OpenPending || (s.OpenFailed && TrackCount(s) > 0) ||
           s.ActiveScreen == MainScreen::Slide || s.TransitionOffset > 0 || s.ScanDepth > 0 ||
           // The still pointer over a full-screen picture is counted, and a
           // hidden one is looked for each tick.
           (s.FullScreen && s.CursorShown && player.VideoWindowShown()) || !s.CursorShown;
}

// Ms until `value`, growing by one a second, next passes one of the
// boundaries placed at offset + k * step.
double MsToNextBoundary(double value, double step, double offset)
{
    const double next = std::floor((value - offset) / step + 1) * step + offset;
    return (next - value) * 1000;
}

}  // namespace

int NextTickDueMs(Player &player)
{
    constexpr int Frame = Heartbeat::FrameTickMs;
    const PlayerState &s = player.State;
    if (MovesEachFrame(player)) return Frame;
    double due = -1;
    const auto sooner = [&due](double ms) { due = due < 0 ? ms : std::min(due, ms); };

    // What only the main window shows needs no tick while it cannot be seen.
    const bool seen = player.MainWindowSeen();
    // A long name scrolls a step every ScrollEveryTicks frame periods.
    if (seen && s.ActiveScreen == MainScreen::Player && s.ScrollNames &&
        CharCount(s.ShownNameText) > ShownNameLength)
        sooner(double(std::max(1, ScrollEveryTicks - s.ScrollTicks)) * Frame);
    // The sleep timer counts down by the clock's seconds, in the titles.
    if (s.SleepActive) sooner(1000 - player.TimeOfDay.TimeOfDay().msec() + 5);
    if (s.PlayState == PlaybackState::Playing) {
        if (s.Live && s.MediaPosition) {
            // A live stream shows the time it has played, and may change its title.
            if (seen) sooner(std::max(MsToNextBoundary(s.Position, 1, 0) + 20, double(Heartbeat::MediaTickMs)));
            sooner(1000);
        } else if (s.LastResult != 0 || !s.MediaPosition || s.Duration <= 0) {
            // The length is not known yet: the media tick looks again.
            sooner(Heartbeat::MediaTickMs);
        } else {
            // The engine tells the position a little late: a change is looked
            // for a little after it is due, and when it has not come yet, a
            // media tick later (as often as the media tick came before).
            const auto after = [&](double ms) { sooner(std::max(ms + 20, double(Heartbeat::MediaTickMs))); };
            const double position = s.Position, duration = s.Duration;
            // The time text turns over at each whole second; a progress cell
            // lights halfway between two cells' places (it is rounded).
            if (seen) {
                after(MsToNextBoundary(position, 1, 0));
                after(MsToNextBoundary(position, duration / 50, duration / 100));
            }
            // The end is noticed by the media tick; and at least once a
            // second the position is read again, whatever else was missed.
            after((duration - position) * 1000);
            sooner(1000);
        }
    }
    if (due < 0) return -1;
    return int(std::clamp(due, double(Frame), 1000.0));
}
