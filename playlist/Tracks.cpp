#include "playlist/Tracks.h"

#include "platform/Errors.h"
#include "app/Player.h"

int TrackCount(const PlayerState &state)
{
    return int(state.Tracks.size());
}

void TakeCurrentFile(PlayerState &state)
{
    if (state.CurrentIndex < 0 || state.CurrentIndex >= state.Tracks.size()) throw IndexError(state.CurrentIndex);
    state.CurrentFile = state.Tracks[state.CurrentIndex];
}

void SelectCurrentTrack(Player &player)
{
    PlayerState &s = player.State;
    const bool inside = s.CurrentIndex >= 0 && s.CurrentIndex < s.Tracks.size();
    s.SelectedTrack = inside ? s.CurrentIndex : -1;
    player.ShowSelectedTrack();
}

void AddTrack(Player &player, const QByteArray &path)
{
    player.State.Tracks.append(path);
    if (player.State.ScanDepth == 0) player.TracksAppended();
}

void AppendTracks(Player &player, const QList<QByteArray> &paths)
{
    if (paths.isEmpty()) return;
    player.State.Tracks.append(paths);
    // All at once: one notice to the list instead of one per track.
    player.TracksAppended();
}

void ReplaceTracks(Player &player, QList<QByteArray> paths)
{
    PlayerState &s = player.State;
    player.ReplacingTracks([&] {
        s.Tracks = std::move(paths);
        s.SelectedTrack = -1;
    });
}

void RemoveTrack(Player &player, int row)
{
    PlayerState &s = player.State;
    player.RemovingTrack(row, [&] {
        s.Tracks.removeAt(row);
        s.SelectedTrack = -1;
    });
    // Previous and next count from the playing track: a row above it moved
    // it up, and with its own row gone, next is the track that followed it.
    if (row <= s.PlayingIndex) s.PlayingIndex -= 1;
}
