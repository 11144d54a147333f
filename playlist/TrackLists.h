#pragma once
// The track lists: the hidden path list, the visible name list over it and
// the scratch list. Item i of the name list is always DisplayName of item i
// of the path list, because the name list is a view over the paths.
#include <QAbstractListModel>
#include <QByteArray>
#include <QList>

// A list of strings with at most one selected item (-1 when none).
struct PathList {
    QList<QByteArray> Items;
    int ItemIndex = -1;
};

// The names shown for a path list, decoded only when a row is drawn.
class NameListModel : public QAbstractListModel {
public:
    explicit NameListModel(const PathList &paths, QObject *parent = nullptr)
        : QAbstractListModel(parent), paths_(paths) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Every change of the path list goes through one of these pairs, or is
    // an append told later by Publish.
    void BeginAppend(int count);
    void EndAppend();
    void BeginRemove(int row);
    void EndRemove();
    void BeginReset() { beginResetModel(); }
    void EndReset();
    // Tells the view of the paths appended since it last heard: a scan tells
    // it now and then, not once per track, or each notice would lay out the
    // whole list again.
    void Publish();

private:
    const PathList &paths_;
    int shown_ = 0;  // rows the view knows of
};
