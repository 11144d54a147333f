#include "playback/PlaybackControl.h"

#include "app/Player.h"
#include "app/WindowCommands.h"
#include "platform/FileNames.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBoxes.h"
#include "playlist/PathNames.h"
#include "playback/Levels.h"
#include "playlist/Tracks.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

// A failed step shows its language line at the main window's corner.
void ShowText(Player &player, Text text)
{
    player.Boxes.ShowMessage(player.State.Texts[text], player.MessageCorner());
}

}  // namespace

void ForgetQueuedTrack(PlayerState &state)
{
    state.QueuedIndex = -1;
    state.QueuedFile.clear();
    state.QueuedAfter = -1;
}

void ReleaseMedia(PlayerState &state)
{
    state.MediaPosition = nullptr;
    state.BasicAudio = nullptr;
    state.PictureOutput = nullptr;
    state.MediaEvent = nullptr;
    state.MediaControl = nullptr;
    // An open under way is called off with its engine.
    state.OpenPending = false;
    state.Live = false;
    state.StreamTitle.clear();
    state.Tags = {};
    ForgetQueuedTrack(state);
    state.Graph.reset();
}

namespace {

// The parts of an engine, each with the line that reports it missing.
struct EnginePart {
    MediaEngine::Part part;
    MediaEngine *PlayerState::*field;
    Text missing;
};
constexpr EnginePart EngineParts[] = {
    {MediaEngine::Part::Control, &PlayerState::MediaControl, Text::NoControl},
    {MediaEngine::Part::Events, &PlayerState::MediaEvent, Text::NoEvents},
    {MediaEngine::Part::VideoWindow, &PlayerState::PictureOutput, Text::NoVideoOutput},
    {MediaEngine::Part::Audio, &PlayerState::BasicAudio, Text::NoAudioOutput},
    {MediaEngine::Part::Position, &PlayerState::MediaPosition, Text::NoPosition},
};

// The open has ended well, or a paused track resumes: it plays.
void StartPlaying(Player &player)
{
    PlayerState &s = player.State;
    if (s.OpenFailed || s.LastResult != 0) return;
    if (!s.MediaControl) return;
    // At the chosen level from its first sound, not from the next media tick.
    if (s.BasicAudio) s.BasicAudio->SetVolume(VolumeForLevel(s.VolumeLevel));
    s.MediaControl->Run();
    NowPlaying(s);
}

}  // namespace

void NowPlaying(PlayerState &s)
{
    s.PlayState = PlaybackState::Playing;
    s.ScrollPos = 1;
    s.PlayingIndex = s.CurrentIndex;
    s.PlayFailure.clear();
}

void ShowOpenedMedia(Player &player)
{
    PlayerState &s = player.State;
    s.ArtIndex = uint8_t(Random(s, 4));
    s.VideoAttachResult = s.PictureOutput->AttachVideo(player.VideoSurface());
    // A window that shows the last picture and will show this one stays as it is.
    if (s.VideoAttachResult != 0 || !s.AutoShowVideo) HideVideoWindow(player);
    s.VideoHideDue = false;
    if (s.VideoAttachResult == 0) {
        FitVideoToPanel(player);
        if (s.AutoShowVideo) player.ShowVideoWindow(true);
    }
}

void OpenMedia(Player &player)
{
    PlayerState &s = player.State;
    TakeCurrentFile(s);
    ReleaseMedia(s);
    // A new open takes the place of a failed one that was still to be passed over.
    s.OpenFailed = false;

    s.Graph = player.Engines.Create(&s.LastResult);
    if (s.LastResult != 0) {
        ShowText(player, Text::NoEngine);
        return;
    }
    for (const EnginePart &p : EngineParts) {
        s.LastResult = s.Graph->Query(p.part);
        if (s.LastResult != 0) {
            ShowText(player, p.missing);
            return;
        }
        s.*p.field = s.Graph.get();
    }
    // Until the open has ended, the commands that would reach the media
    // find none usable (LastResult), or wait for it (OpenPending).
    s.LastResult = s.Graph->BeginOpen(s.CurrentFile);
    if (s.LastResult != 0) {
        s.OpenFailed = true;
        TellPlayFailure(player, s.CurrentFile, s.Graph->FailureText(s.LastResult));
        return;
    }
    // Nothing usable until the open has ended; nothing plays meanwhile.
    s.LastResult = 1;
    s.OpenPending = true;
    s.PlayState = PlaybackState::Stopped;
    // An engine that knows at once (a test's) answers now.
    SettleOpen(player);
}

void SettleOpen(Player &player)
{
    PlayerState &s = player.State;
    if (!s.OpenPending || !s.Graph) return;
    const int32_t outcome = s.Graph->OpenOutcome();
    if (outcome == MediaEngine::OpenPending) return;
    s.OpenPending = false;
    s.LastResult = outcome;
    if (outcome != 0) {
        s.OpenFailed = true;
        TellPlayFailure(player, s.CurrentFile, s.Graph->FailureText(outcome));
        return;
    }
    ShowOpenedMedia(player);
    StartPlaying(player);
}

void CancelOpen(PlayerState &state)
{
    if (!state.OpenPending) return;
    ReleaseMedia(state);
    state.LastResult = 1;
}

void BeginPass(PlayerState &state)
{
    state.TriesLeft = std::max<int32_t>(1, int32_t(std::min<qsizetype>(state.Tracks.size(), INT32_MAX)));
    state.PassDirection = +1;
    state.TriedInPass.clear();
    state.UntriedInPass = 0;
}

void PlayCurrent(Player &player, Streams streams)
{
    BeginPass(player.State);
    PlayCurrentInPass(player, streams);
}

void PlayCurrentInPass(Player &player, Streams streams)
{
    PlayerState &s = player.State;
    if (s.PlayState == PlaybackState::Paused) {
        StartPlaying(player);
        return;
    }
    // The entry the open takes: a click in the list moves the index, not the
    // file. A list cleared since the last track has none.
    if (s.CurrentIndex < 0 || s.CurrentIndex >= TrackCount(s)) return;
    const QByteArray &target = s.Tracks[s.CurrentIndex];
    if (!IsPlayable(target, streams)) {
        if (!target.isEmpty()) TellPlayFailure(player, target, NotPlayableReason(target, streams));
        return;
    }
    s.PositionDays = 0;
    s.DurationDays = 0;
    s.Position = s.Duration = 0;
    s.Progress = 0;
    // Plays once the open has ended (SettleOpen), at once or on a later tick.
    OpenMedia(player);
}

void TellPlayFailure(Player &player, const QByteArray &path, const QString &reason)
{
    std::fprintf(stderr, "velmot: cannot play \"%s\": %s\n", path.constData(), reason.toLocal8Bit().constData());
    player.State.PlayFailure = ShownText(DisplayName(path)) + QStringLiteral(": ") + reason;
}

QString NotPlayableReason(const QByteArray &path, Streams streams)
{
    if (IsStreamUrl(path) && streams == Streams::Refused) return QStringLiteral("a stream is not started from here");
    if (IsFolder(path)) return QStringLiteral("a folder, not a file");
    if (IsOutOfReach(path)) return QStringLiteral("permission denied");
    return QStringLiteral("file not found");
}

void EndFruitlessPass(Player &player)
{
    PlayerState &s = player.State;
    std::fprintf(stderr, "velmot: nothing in the playlist could be played\n");
    HideVideoWindow(player);
    ReleaseMedia(s);
    s.LastResult = 1;
    s.OpenFailed = false;
    s.PlayState = PlaybackState::Stopped;
    s.Position = s.Duration = s.PositionDays = s.DurationDays = 0;
    s.Progress = 0;
    s.VideoAttachResult = 1;
    if (s.PlayFailure.isEmpty()) s.PlayFailure = QStringLiteral("nothing in the playlist could be played");
    player.Engines.Idle();
}

void PlayCurrent(Player &player)
{
    PlayCurrent(player, Streams::Accepted);
}

void PausePlayback(Player &player)
{
    PlayerState &s = player.State;
    // Nothing plays yet to be paused.
    if (!s.MediaControl || s.OpenPending) return;
    s.MediaControl->Pause();
    s.PlayState = PlaybackState::Paused;
}

void PlayOrStop(Player &player)
{
    // A stream that is still connecting is stopped as a playing one is.
    if (player.State.PlayState == PlaybackState::Playing || player.State.OpenPending) StopPlayback(player);
    else PlayCurrent(player);
}

void PauseOrResume(Player &player)
{
    if (player.State.PlayState == PlaybackState::Paused) PlayCurrent(player, Streams::Refused);
    else PausePlayback(player);
}

void StopPlayback(Player &player)
{
    PlayerState &s = player.State;
    CancelOpen(s);
    if (s.MediaControl) s.MediaControl->Stop();
    s.PlayState = PlaybackState::Stopped;
    if (s.MediaPosition) s.MediaPosition->SetPosition(0.0);
    HideVideoWindow(player);
}

void SeekToCell(Player &player, int32_t cell)
{
    PlayerState &s = player.State;
    // A track started since the last media tick has a length of its own; a
    // live stream has none to seek in, and one still opening none yet.
    if (s.OpenPending || s.Live) return;
    if (s.MediaPosition) s.Duration = s.MediaPosition->Duration();
    if (s.Duration <= 0) return;
    s.DurationDays = s.Duration / 86400;
    // Cell k plays from (k - 1) / 50 of the length: the first from the
    // start, the last from 98 %, so that neither end is out of reach.
    s.Position = s.Duration / 50 * (std::clamp(cell, 1, 50) - 1);
    s.Progress = ProgressCells(s.Position, s.Duration);
    if (s.MediaControl) s.MediaControl->Stop();
    if (s.MediaPosition) s.MediaPosition->SetPosition(s.Position);
    if (s.MediaControl) s.MediaControl->Run();
    s.PlayState = PlaybackState::Playing;
}

void SeekToPosition(Player &player, double seconds)
{
    PlayerState &s = player.State;
    if (!s.MediaPosition || s.OpenPending || s.Live) return;
    // A track started since the last media tick has a length of its own.
    s.Duration = s.MediaPosition->Duration();
    if (s.Duration <= 0) return;
    s.DurationDays = s.Duration / 86400;
    s.Position = std::clamp(seconds, 0.0, s.Duration);
    s.Progress = ProgressCells(s.Position, s.Duration);
    s.PositionDays = s.Position / 86400;
    s.MediaPosition->SetPosition(s.Position);
}

void LowerVolume(Player &player)
{
    player.State.VolumeLevel = std::max(player.State.VolumeLevel - 1, 0);
}

void RaiseVolume(Player &player)
{
    player.State.VolumeLevel = std::min(player.State.VolumeLevel + 1, 7);
}

bool VolumeKey(Player &player, int key)
{
    switch (key) {
    case Qt::Key_Minus:
    case Qt::Key_Underscore:  // the same key with Shift
        LowerVolume(player);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the "=/+" key, unshifted
        RaiseVolume(player);
        return true;
    default:
        return false;
    }
}

bool IsPlayable(const QByteArray &path, Streams streams)
{
    return IsExistingFile(path) || (streams == Streams::Accepted && IsStreamUrl(path));
}

void FitVideoToPanel(Player &player)
{
    PlayerState &s = player.State;
    const QWidget *panel = player.VideoSurface();
    if (!s.PictureOutput || !panel) return;
    s.PictureOutput->SetVideoRect(QRect(0, 0, panel->width(), panel->height()));
}
