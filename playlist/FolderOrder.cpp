#include "playlist/FolderOrder.h"

#include "playlist/Collation.h"
#include "playlist/PathNames.h"

#include <algorithm>
#include <vector>

void SortFolderEntries(QList<FolderEntry> &entries)
{
    if (entries.size() < 2) return;
    const QCollator collator = PersonCollator(true);
    struct Keyed {
        QString shown;
        FolderEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(entries.size()));
    for (FolderEntry &e : entries) keyed.push_back({ShownText(e.Name), std::move(e)});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int order = collator.compare(a.shown, b.shown);
        // Names the collator holds equal ("a" and "A") still get one fixed order.
        return order != 0 ? order < 0 : a.entry.Name < b.entry.Name;
    });
    for (qsizetype i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[size_t(i)].entry);
}
