#include "playlist/PlaylistCommands.h"

#include "app/Player.h"
#include "playlist/Collation.h"
#include "playlist/Tracks.h"

#include <numeric>
#include <utility>
#include <vector>

namespace {
// The tracks in a new order (`order` holds the old row of each new row), with
// the first track selected. Previous and next count from where the playing
// track went, so that next plays the track after it in the new order.
void Reorder(Player &player, const std::vector<qsizetype> &order)
{
    PlayerState &s = player.State;
    QList<QByteArray> tracks;
    tracks.reserve(qsizetype(order.size()));
    int32_t playingIndex = s.PlayingIndex;
    for (qsizetype row = 0; row < qsizetype(order.size()); ++row) {
        tracks.append(s.Tracks[order[size_t(row)]]);
        if (order[size_t(row)] == s.PlayingIndex) playingIndex = int32_t(row);
    }
    ReplaceTracks(player, std::move(tracks));
    s.PlayingIndex = playingIndex;
    s.CurrentIndex = 0;
    SelectCurrentTrack(player);
}
}  // namespace

void SortPlaylist(Player &player)
{
    const QList<QByteArray> &items = player.State.Tracks;
    const QList<QByteArrayView> paths(items.cbegin(), items.cend());
    // Paths equal but for letter case keep their order.
    Reorder(player, PersonOrder(false).Sorted(paths, PersonOrder::Ties::KeepPlace));
}

void MixPlaylist(Player &player)
{
    PlayerState &s = player.State;
    if (s.Tracks.isEmpty()) return;
    std::vector<qsizetype> order(size_t(s.Tracks.size()));
    std::iota(order.begin(), order.end(), 0);
    // Fisher-Yates: each place takes a uniformly drawn one of the tracks not
    // yet placed, so every order is equally likely, in one pass.
    const int32_t n = int32_t(order.size());
    for (int32_t i = 0; i + 1 < n; ++i) std::swap(order[size_t(i)], order[size_t(i + Random(s, n - i))]);
    Reorder(player, order);
}

void DeleteSelectedTrack(Player &player)
{
    const int selected = player.State.SelectedTrack;
    if (selected >= 0 && selected < TrackCount(player.State)) RemoveTrack(player, selected);
    SelectCurrentTrack(player);
}

void ClearPlaylist(Player &player)
{
    ReplaceTracks(player, {});
    player.State.CurrentIndex = 0;
    // The tracks added next are a new list: next starts at its first.
    player.State.PlayingIndex = -1;
}
