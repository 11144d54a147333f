#pragma once
// The playlist window: the name list filling the window, its pop-up menu,
// and the track lists every import and playlist command works on.
#include "playlist/TrackLists.h"

#include <QWidget>
#include <array>

class QAction;
class QListView;
class QMenu;
class TmainForm;
struct PlayerState;

class TplayForm : public QWidget {
    Q_OBJECT
public:
    TplayForm(PlayerState &state, TmainForm &mainForm);
    ~TplayForm() override;

    void FormCreate();
    void FormDestroy();
    void SetCaptions(const std::array<QString, 35> &texts);
    // The window state as the settings file names it.
    QByteArray StateName() const;

    // Track list operations.
    void AddTrack(const QByteArray &path);
    void AppendPlaylistFile(const QString &fileName);
    void SelectIndex();
    void TakeCurrentFile();  // CurrentFile := path at CurrentIndex; IndexError outside the list
    void LoadDefaultPlaylist();
    void SaveDefaultPlaylist();
    QString DefaultPlaylistName() const;
    int ListBox2Selection() const;  // -1 when nothing is selected

    PathList ListBox1;          // full paths or stream addresses
    QListView *ListBox2;        // the names, shown
    NameListModel *NameModel;   // ListBox2's items
    PathList ListBox3;          // scratch

    QMenu *PopupMenu1;
    QAction *s1, *deltreck1, *saveplaylist1, *loadplaylist1, *playlistsorted1, *playlistmix1,
        *clearplaylist1, *velmot1;
    QMenu *playlistoptions1;
    QAction *textcolor1, *backgroundcolor1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyColors();

    PlayerState &State;
    TmainForm &mainForm_;
};
