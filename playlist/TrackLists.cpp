#include "playlist/TrackLists.h"

#include "playlist/PathNames.h"

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(paths_.Items.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= paths_.Items.size())
        return QVariant();
    return ShownText(DisplayName(paths_.Items[index.row()]));
}

void NameListModel::BeginAppend(int count)
{
    const int first = int(paths_.Items.size());
    beginInsertRows(QModelIndex(), first, first + count - 1);
}
