/*
 * Serves a path list to Qt views, with shown_ holding the row count they were told, which may lag
 * behind the paths until Publish catches up.
 */
#include "playlist/TrackLists.h"

#include "playlist/PathNames.h"

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_)
        return QVariant();
    return ShownText(DisplayName(paths_.Items[index.row()]));
}

void NameListModel::BeginAppend(int count)
{
    // Earlier untold appends go first, or the new rows would be announced at the wrong index.
    Publish();
    beginInsertRows(QModelIndex(), shown_, shown_ + count - 1);
}

void NameListModel::EndAppend()
{
    shown_ = int(paths_.Items.size());
    endInsertRows();
}

void NameListModel::BeginRemove(int row)
{
    Publish();
    beginRemoveRows(QModelIndex(), row, row);
}

void NameListModel::EndRemove()
{
    shown_ = int(paths_.Items.size());
    endRemoveRows();
}

void NameListModel::EndReset()
{
    shown_ = int(paths_.Items.size());
    endResetModel();
}

void NameListModel::Publish()
{
    const int size = int(paths_.Items.size());
    if (shown_ >= size) return;
    // The last row is inclusive: with 3 shown and 5 paths, rows 3 to 4 are announced.
    beginInsertRows(QModelIndex(), shown_, size - 1);
    shown_ = size;
    endInsertRows();
}
