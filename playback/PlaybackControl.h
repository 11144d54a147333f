#pragma once
// Opening, running, pausing, stopping and seeking the current track, and its volume.
#include "platform/FileNames.h"

#include <QByteArray>
#include <cstdint>

class Player;
struct PlayerState;

// Whether a play command opens a stream address in place of an existing
// file. Only the video window's commands refuse them.
enum class Streams { Accepted, Refused };

// Builds the media for the path at CurrentIndex and begins its open, which
// SettleOpen finishes. While it goes on OpenPending is set and nothing plays;
// a failure is left in LastResult and OpenFailed.
void OpenMedia(Player &player);
// Takes the outcome of an open under way, on each frame tick: a failure is
// told and left for SkipFailed; media that opened shows its picture and
// plays (VideoAttachResult, PlayState).
void SettleOpen(Player &player);
// Calls off an open under way: stop, the next track or another choice.
void CancelOpen(PlayerState &state);
// Media that has opened shows: its picture goes to the video window (or
// the window hides), and one of the skin's pictures is drawn for it.
void ShowOpenedMedia(Player &player);
// The state of a track that has begun to play: the cursor, the name's
// scroll, no failure to show.
void NowPlaying(PlayerState &state);
// Starts the track at CurrentIndex / CurrentFile, or resumes the paused one.
// It begins a pass through the list: a track that cannot be opened is passed
// over, once through the list at most.
void PlayCurrent(Player &player, Streams streams);
void PlayCurrent(Player &player);  // streams accepted
// A user's action or a track's end begins a pass: every entry of the list
// may be tried once before the player gives up.
void BeginPass(PlayerState &state);
// PlayCurrent as one more try of the pass under way.
void PlayCurrentInPass(Player &player, Streams streams);
// Why `path` cannot be played, on standard error; PlayFailure keeps it for
// the main window until something plays.
void TellPlayFailure(Player &player, const QByteArray &path, const QString &reason);
// Why an entry is not even opened: a missing file, or a stream refused.
QString NotPlayableReason(const QByteArray &path, Streams streams);
// The pass has tried the whole list and nothing could be played: playback
// stops, nothing stays loaded, and the reason shows.
void EndFruitlessPass(Player &player);
void PausePlayback(Player &player);
// The video window's Space and pause item: resumes a paused track (streams
// refused), else pauses, from a stop too.
void PauseOrResume(Player &player);
void StopPlayback(Player &player);
// The play button and Enter: stops a playing track, else plays the current one or resumes it.
void PlayOrStop(Player &player);
// Seeks to a progress-bar cell, 1 to 50, and plays from there: cell k from
// (k - 1) / 50 of the length. Nothing happens without a known length.
void SeekToCell(Player &player, int32_t cell);
// Moves the current track to `seconds` (within its length) and keeps it
// playing or paused as it was.
void SeekToPosition(Player &player, double seconds);
// One volume level down or up, within 0-7; the media tick passes it on.
void LowerVolume(Player &player);
void RaiseVolume(Player &player);
// The volume keys of every window, a Qt::Key: "-" and "+" of the main
// keyboard (with or without Shift) and of the keypad. False for any other key.
bool VolumeKey(Player &player, int key);
// What PlayCurrent would open: an existing file, or an accepted stream address.
bool IsPlayable(const QByteArray &path, Streams streams);
// The picture fills the video window's panel.
void FitVideoToPanel(Player &player);
// Lets go of the current media, its parts first.
void ReleaseMedia(PlayerState &state);
// Forgets the track queued to follow (playback/Gapless): the engine that held it goes.
void ForgetQueuedTrack(PlayerState &state);
