#pragma once
// The playlist window: the name list filling the window, its pop-up menu,
// and the track lists every import and playlist command works on.
#include "playlist/TrackLists.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>

class QAction;
class QListView;
class QMenu;
class Player;
class TmainForm;
struct PlayerState;

class TplayForm : public QWidget {
    Q_OBJECT
public:
    TplayForm(PlayerState &state, TmainForm &mainForm);
    ~TplayForm() override;

    // The program the window belongs to: its arguments, dialogs and playback.
    void AttachPlayer(Player *player) { player_ = player; }

    void FormCreate();
    void FormDestroy();
    void SetCaptions(const std::array<QString, 35> &texts);
    // The window state as the settings file names it.
    QByteArray StateName() const;

    // Track list operations.
    void AddTrack(const QByteArray &path);
    void AppendPlaylistFile(const QByteArray &path);
    void AppendPlaylistFile(const QString &fileName);
    void SelectIndex();
    void TakeCurrentFile();  // CurrentFile := path at CurrentIndex; IndexError outside the list
    void LoadDefaultPlaylist();
    void SaveDefaultPlaylist();
    QString DefaultPlaylistName() const;
    int ListBox2Selection() const;  // -1 when nothing is selected

    // Track import (TrackImport.cpp). A playlist file that cannot be read
    // ends the import with a FileError.
    void ImportPath(const QByteArray &path);
    void GetAllFiles(const QByteArray &folder);
    void WMDropFiles(const QList<QByteArray> &paths);
    void ImportCommandLine(const QList<QByteArray> &arguments);
    void AddTracksDialog();
    void SavePlaylistDialog();
    void LoadPlaylistDialog();

    // Playlist commands (PlaylistCommands.cpp), also run by the main window.
    void SortPlaylist();
    void MixPlaylist();
    void DeleteSelectedTrack();
    void ClearPlaylist();

    // Mouse, keys and menu of the list.
    void ListBox2Click();
    void ListBox2DblClick();
    void ListBox2KeyDown(int key);  // a Qt::Key; the modifiers play no part
    void velmot1Click();
    void PopupMenu1Popup();
    void textcolor1Click();
    void backgroundcolor1Click();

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
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool defaultPlaylistUnreadable_ = false;  // kept as it is at the close
    void ApplyColors();
    void ConnectCommands();
    void ImportFile(const QByteArray &path);
    struct Scan;
    void ScanFolder(const QByteArray &folder, Scan &scan);
    void AfterScanEntry();
    void ReplaceTracks(QList<QByteArray> paths);
    Player &TheProgram() const;

    PlayerState &State;
    TmainForm &mainForm_;
    Player *player_ = nullptr;
    // Held while a command changes the selection, which is no click of the user.
    struct SelectingByCommand {
        explicit SelectingByCommand(TplayForm &form) : form_(form) { ++form_.selectingDepth_; }
        ~SelectingByCommand() { --form_.selectingDepth_; }
        TplayForm &form_;
    };
    int selectingDepth_ = 0;
    int scanDepth_ = 0;  // folder scans running, one inside another
    QElapsedTimer scanClock_;     // since the outermost scan began
    qint64 publishDue_ = 0;       // when a scan next tells the view of its tracks
    qint64 eventsDue_ = 0;        // when a scan next handles pending events
};
