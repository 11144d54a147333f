// The four playlist commands. None of them starts, stops or pauses a track,
// and none changes CurrentFile: a playing track plays on, moved or removed.
#include "app/PlayerState.h"
#include "playlist/Collation.h"
#include "playlist/PathNames.h"
#include "playlist/PlayForm.h"

#include <algorithm>
#include <utility>
#include <vector>

void TplayForm::SortPlaylist()
{
    const QList<QByteArray> &items = ListBox1.Items;
    const QList<QByteArrayView> paths(items.cbegin(), items.cend());
    // Paths equal but for letter case keep their order.
    const std::vector<qsizetype> order = PersonOrder(false).Sorted(paths, PersonOrder::Ties::KeepPlace);
    QList<QByteArray> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order) sorted.append(items[i]);
    ReplaceTracks(std::move(sorted));
    State.CurrentIndex = 0;
    SelectIndex();
}

void TplayForm::MixPlaylist()
{
    if (ListBox1.Items.isEmpty()) return;
    QList<QByteArray> mixed = ListBox1.Items;
    // Fisher-Yates: each place takes a uniformly drawn one of the tracks not
    // yet placed, so every order is equally likely, in one pass.
    const int32_t n = int32_t(mixed.size());
    for (int32_t i = 0; i + 1 < n; ++i) mixed.swapItemsAt(i, i + Random(State, n - i));
    ReplaceTracks(std::move(mixed));
    State.CurrentIndex = 0;
    SelectIndex();
}

void TplayForm::DeleteSelectedTrack()
{
    const int selected = ListBox1.ItemIndex;
    if (selected >= 0 && selected < ListBox1.Items.size()) {
        SelectingByCommand quiet(*this);
        NameModel->BeginRemove(selected);
        ListBox1.Items.removeAt(selected);
        ListBox1.ItemIndex = -1;
        NameModel->EndRemove();
    }
    SelectIndex();
}

void TplayForm::ClearPlaylist()
{
    ReplaceTracks({});
    State.CurrentIndex = 0;
}
