/*
 * Puts a folder's entries into a person's reading order by sorting views of their names and
 * rebuilding the list from the positions that come back.
 */
#include "playlist/FolderOrder.h"

#include "playlist/Collation.h"

#include <algorithm>
#include <vector>

void SortFolderEntries(QList<FolderEntry> &entries, const PersonOrder &order)
{
    if (entries.size() < 2) return;
    QList<QByteArrayView> names;
    names.reserve(entries.size());
    for (const FolderEntry &e : entries) names.append(e.Name);
    // Names held equal ("a" and "A") still get one fixed order.
    const std::vector<qsizetype> sortedAt = order.Sorted(names, PersonOrder::Ties::ByBytes);
    // The positions count in the old order, so entries stays unchanged until the sorted copy is
    // complete.
    QList<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype i : sortedAt) sorted.append(entries[i]);
    entries = std::move(sorted);
}
