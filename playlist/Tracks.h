#pragma once
// The playlist as every operation sees it: PlayerState::Tracks and the
// selection. Each change goes through here, so the playlist window's list
// always shows the paths as they are.
#include <QByteArray>
#include <QList>

class Player;
struct PlayerState;

int TrackCount(const PlayerState &state);
// CurrentFile := the track at CurrentIndex; IndexError when that lies outside the list.
void TakeCurrentFile(PlayerState &state);
// Selects CurrentIndex, or nothing when it lies outside the list.
void SelectCurrentTrack(Player &player);

// A path at the end. A running folder scan tells the list window itself, in batches.
void AddTrack(Player &player, const QByteArray &path);
// Paths at the end, told to the list window at once.
void AppendTracks(Player &player, const QList<QByteArray> &paths);
// A new list with nothing selected.
void ReplaceTracks(Player &player, QList<QByteArray> paths);
// Takes out the track at `row`, which must lie inside the list; nothing stays selected.
void RemoveTrack(Player &player, int row);
