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

// Builds the media for the path at CurrentIndex; the outcome is left in
// LastResult, OpenFailed and VideoAttachResult.
void OpenMedia(Player &player);
// Starts the track at CurrentIndex / CurrentFile, or resumes the paused one.
void PlayCurrent(Player &player, Streams streams);
void PlayCurrent(Player &player);  // streams accepted
void PausePlayback(Player &player);
// The video window's Space and pause item: resumes a paused track (streams
// refused), else pauses, from a stop too.
void PauseOrResume(Player &player);
void StopPlayback(Player &player);
// The play button and Enter: stops a playing track, else plays the current one or resumes it.
void PlayOrStop(Player &player);
// Seeks to a progress-bar cell, 1 to 50, and plays from there.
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
