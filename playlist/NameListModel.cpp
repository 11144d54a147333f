/*
 * Feeds track names to the view, with shown_ as the row count the view was last told, which may
 * lag behind the list until Publish or the end of a change.
 */
#include "playlist/NameListModel.h"

#include "playlist/PathNames.h"

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_)
        return QVariant();
    return ShownText(ShownNameView(tracks_[index.row()]));
}

void NameListModel::BeginRemove(int row)
{
    // Appended tracks are announced first, so that the view's count matches the list before a row
    // leaves it.
    Publish();
    beginRemoveRows(QModelIndex(), row, row);
}

void NameListModel::EndRemove()
{
    shown_ = int(tracks_.size());
    endRemoveRows();
}

void NameListModel::EndReset()
{
    shown_ = int(tracks_.size());
    endResetModel();
}

void NameListModel::Publish()
{
    const int size = int(tracks_.size());
    if (shown_ >= size) return;
    beginInsertRows(QModelIndex(), shown_, size - 1);
    shown_ = size;
    endInsertRows();
}
