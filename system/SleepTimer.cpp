#include "system/SleepTimer.h"

#include "app/Player.h"
#include "platform/Clock.h"
#include "platform/PowerControl.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int32_t SleepStepSeconds = 1800;
constexpr int32_t SleepMostSeconds = 10800;
const QString MainTitle = QStringLiteral("velmot");

// " M.S": minutes and seconds, without leading zeros (1799 s is " 29.59").
QString TimeLeft(int32_t seconds)
{
    return QStringLiteral(" %1.%2").arg(seconds / 60).arg(seconds % 60);
}
}  // namespace

void ExtendSleepTimer(Player &player)
{
    PlayerState &s = player.State;
    s.SleepActive = true;
    s.SleepSeconds = std::min(s.SleepSeconds + SleepStepSeconds, SleepMostSeconds);
}

void CancelSleepTimer(Player &player)
{
    PlayerState &s = player.State;
    s.SleepSeconds = 0;
    s.SleepActive = false;
    player.SetTitles(MainTitle, s.Texts[Text::PlaylistCaption], s.Texts[Text::VideoCaption]);
}

void HoldSleepWhilePlaying(Player &player)
{
    PlayerState &s = player.State;
    const bool playing = s.PlayState == PlaybackState::Playing;
    if (playing == s.SleepHeld) return;
    s.SleepHeld = playing;
    player.Power.HoldSleep(playing);
}

void SleepCountdown(Player &player)
{
    PlayerState &s = player.State;
    if (!s.SleepActive) return;
    const QString left = TimeLeft(s.SleepSeconds);
    player.SetTitles(MainTitle + left, s.Texts[Text::PlaylistCaption] + left, s.Texts[Text::VideoCaption] + left);

    // Ending: the switch-off was asked for and the player is closing.
    if (s.SleepSeconds <= 0) return;
    // One second for each change of the clock's second that a tick sees.
    const int second = player.TimeOfDay.TimeOfDay().second();
    if (second == s.LastSecond) return;
    s.LastSecond = int16_t(second);
    s.SleepSeconds -= 1;
    if (s.SleepSeconds == 0) {
        // Saved first: the shutdown that follows ends the player whenever it
        // likes, and a long playlist must not race it.
        player.SaveNow();
        // The answer changes nothing: the player closes either way, but a
        // refusal is told, or nobody would know why the machine stayed on.
        if (!player.Power.PowerOff())
            std::fprintf(stderr, "velmot: the system did not switch off: it refused or did not answer the request.\n");
        player.CloseProgram();
    }
}
