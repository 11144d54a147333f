#include "playlist/PlaylistCommands.h"

#include "app/Player.h"
#include "playlist/Collation.h"
#include "playlist/Tracks.h"

#include <utility>
#include <vector>

namespace {
// The new order, with the first track selected.
void Reorder(Player &player, QList<QByteArray> tracks)
{
    ReplaceTracks(player, std::move(tracks));
    player.State.CurrentIndex = 0;
    SelectCurrentTrack(player);
}
}  // namespace

void SortPlaylist(Player &player)
{
    const QList<QByteArray> &items = player.State.Tracks;
    const QList<QByteArrayView> paths(items.cbegin(), items.cend());
    // Paths equal but for letter case keep their order.
    const std::vector<qsizetype> order = PersonOrder(false).Sorted(paths, PersonOrder::Ties::KeepPlace);
    QList<QByteArray> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order) sorted.append(items[i]);
    Reorder(player, std::move(sorted));
}

void MixPlaylist(Player &player)
{
    PlayerState &s = player.State;
    if (s.Tracks.isEmpty()) return;
    QList<QByteArray> mixed = s.Tracks;
    // Fisher-Yates: each place takes a uniformly drawn one of the tracks not
    // yet placed, so every order is equally likely, in one pass.
    const int32_t n = int32_t(mixed.size());
    for (int32_t i = 0; i + 1 < n; ++i) mixed.swapItemsAt(i, i + Random(s, n - i));
    Reorder(player, std::move(mixed));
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
}
