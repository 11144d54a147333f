#pragma once
// The names the playlist window's list shows: row i is the display name of
// track i, decoded only when the row is drawn.
#include <QAbstractListModel>
#include <QByteArray>
#include <QList>

class NameListModel : public QAbstractListModel {
public:
    explicit NameListModel(const QList<QByteArray> &tracks, QObject *parent = nullptr)
        : QAbstractListModel(parent), tracks_(tracks) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Every change of the tracks happens between one of these pairs, or is
    // an append told later by Publish.
    void BeginRemove(int row);
    void EndRemove();
    void BeginReset() { beginResetModel(); }
    void EndReset();
    // Tells the view of the tracks appended since it last heard: a scan tells
    // it now and then, not once per track, or each notice would lay out the
    // whole list again.
    void Publish();

private:
    const QList<QByteArray> &tracks_;
    int shown_ = 0;  // rows the view knows of
};
