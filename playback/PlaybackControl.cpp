#include "playback/PlaybackControl.h"

#include "app/Player.h"
#include "mainwindow/MainForm.h"
#include "platform/FileNames.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBoxes.h"
#include "playlist/PathNames.h"
#include "playlist/PlayForm.h"
#include "video/CinemaForm.h"


namespace {

// A failed step shows its language line at the main window's corner.
void ShowText(Player &player, int index)
{
    const QPoint at = player.mainForm ? player.mainForm->pos() : QPoint();
    player.Boxes.ShowMessage(player.State.Texts[index], at);
}

void HideVideoWindow(Player &player)
{
    if (player.cinemaForm && player.cinemaForm->isVisible()) player.cinemaForm->hide();
}

}  // namespace

void ReleaseMedia(PlayerState &state)
{
    state.MediaPosition = nullptr;
    state.BasicAudio = nullptr;
    state.VideoWindow = nullptr;
    state.MediaEvent = nullptr;
    state.MediaControl = nullptr;
    state.Graph.reset();
}

void OpenMedia(Player &player)
{
    PlayerState &s = player.State;
    player.playForm->TakeCurrentFile();
    ReleaseMedia(s);

    s.Graph = player.Engines.Create(&s.LastResult);
    if (s.LastResult != 0) {
        ShowText(player, 18);
        return;
    }
    // The parts, each with the line that reports it missing.
    const struct {
        MediaEngine::Part part;
        MediaEngine *PlayerState::*field;
        int text;
    } parts[] = {
        {MediaEngine::Part::Control, &PlayerState::MediaControl, 19},
        {MediaEngine::Part::Events, &PlayerState::MediaEvent, 20},
        {MediaEngine::Part::VideoWindow, &PlayerState::VideoWindow, 21},
        {MediaEngine::Part::Audio, &PlayerState::BasicAudio, 22},
        {MediaEngine::Part::Position, &PlayerState::MediaPosition, 23},
    };
    for (const auto &p : parts) {
        s.LastResult = s.Graph->Query(p.part);
        if (s.LastResult != 0) {
            ShowText(player, p.text);
            return;
        }
        s.*p.field = s.Graph.get();
    }

    s.LastResult = s.Graph->RenderFile(s.CurrentFile);
    if (s.LastResult != 0) {
        s.OpenFailed = true;
        return;
    }
    s.ArtIndex = uint8_t(Random(s, 4));
    HideVideoWindow(player);
    s.VideoAttachResult = s.VideoWindow->AttachVideo(player.cinemaForm->Panel1);
    if (s.VideoAttachResult != 0) return;
    FitVideoToPanel(player);
    if (s.AutoShowVideo) player.cinemaForm->show();
}

void PlayCurrent(Player &player, bool acceptStreams)
{
    PlayerState &s = player.State;
    if (s.PlayState != 2) {
        if (!IsPlayable(s.CurrentFile, acceptStreams)) return;
        s.PositionDays = 0;
        s.DurationDays = 0;
        s.Progress = 0;
        OpenMedia(player);
    }
    if (s.OpenFailed || s.LastResult != 0) return;
    if (!s.MediaControl) return;
    s.MediaControl->Run();
    s.PlayState = 1;
    s.ScrollPos = 1;
    s.PlayingIndex = s.CurrentIndex;
}

void PausePlayback(Player &player)
{
    PlayerState &s = player.State;
    if (!s.MediaControl) return;
    s.MediaControl->Pause();
    s.PlayState = 2;
}

void StopPlayback(Player &player)
{
    PlayerState &s = player.State;
    if (s.MediaControl) s.MediaControl->Stop();
    s.PlayState = 0;
    if (s.MediaPosition) s.MediaPosition->SetPosition(0.0);
    HideVideoWindow(player);
}

void SeekToCell(Player &player, int32_t cell)
{
    PlayerState &s = player.State;
    s.Progress = cell;
    s.Position = s.Duration / 50 * cell;
    if (s.MediaControl) s.MediaControl->Stop();
    if (s.MediaPosition) s.MediaPosition->SetPosition(s.Position);
    if (s.MediaControl) s.MediaControl->Run();
    s.PlayState = 1;
}

bool IsPlayable(const QByteArray &path, bool acceptStreams)
{
    return IsExistingFile(path) || (acceptStreams && IsStreamUrl(path));
}

bool IsStreamUrl(const QByteArray &text)
{
    const QByteArray lower = AsciiLower(text);
    return (lower.size() >= 5 && lower.startsWith("http:")) ||
           (lower.size() >= 4 && lower.startsWith("mms:"));
}

void FitVideoToPanel(Player &player)
{
    PlayerState &s = player.State;
    if (!s.VideoWindow || !player.cinemaForm) return;
    const QWidget *panel = player.cinemaForm->Panel1;
    s.VideoWindow->SetVideoRect(QRect(0, 0, panel->width(), panel->height()));
}
