#pragma once
// The order in which a folder's entries are imported.
#include "platform/FolderListing.h"

class PersonOrder;

// By name the way a person reads them: case-insensitive, by the user's
// locale, numbers by value ("2" before "10"), given a PersonOrder with
// numbers. The file system's own order looks random, and an album dropped as
// a folder would play shuffled.
void SortFolderEntries(QList<FolderEntry> &entries, const PersonOrder &order);
