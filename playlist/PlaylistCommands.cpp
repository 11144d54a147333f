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
    const QCollator collator = PersonCollator(false);
    std::vector<std::pair<QString, QByteArray>> keyed;
    keyed.reserve(size_t(ListBox1.Items.size()));
    for (const QByteArray &path : ListBox1.Items) keyed.emplace_back(ShownText(path), path);
    // Stable: paths equal but for letter case keep their order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    QList<QByteArray> sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (auto &k : keyed) sorted.append(std::move(k.second));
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
