#pragma once
// The playlist window: the list of track names filling the window, its
// pop-up menu, and the drops it accepts.
#include <QWidget>
#include <functional>

class QAction;
class QListView;
class QMenu;
class NameListModel;
class Player;
struct InterfaceTexts;
struct PlayerState;

class PlaylistWindow : public QWidget {
    Q_OBJECT
public:
    // Placed, sized, coloured and shown or hidden from the settings read at the start.
    explicit PlaylistWindow(Player &player);
    ~PlaylistWindow() override;

    void SetCaptions(const InterfaceTexts &texts);
    // The window state as the settings file names it.
    QByteArray StateName() const;

    // The list as the player's operations see it.
    void ResetRows(const std::function<void()> &replace);
    void RemoveRow(int row, const std::function<void()> &remove);
    void AppendRows();
    void ShowSelection();
    int SelectedListRow() const;  // -1 when nothing is selected
    int ListedRows() const;

    // Mouse, keys and menu of the list.
    void SelectionChangedByUser();
    void ListKeyDown(int key);  // a Qt::Key; the modifiers play no part
    void MainWindowItemClicked();
    void MenuAboutToShow();
    void ChooseTextColor();
    void ChooseBackgroundColor();

    QListView *trackList;
    NameListModel *nameModel;  // trackList's rows

    QMenu *contextMenu;
    QAction *addTracksAction, *deleteTrackAction, *savePlaylistAction, *loadPlaylistAction, *sortAction,
        *mixAction, *clearAction, *mainWindowAction;
    QMenu *optionsMenu;
    QAction *textColorAction, *backgroundColorAction;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyColors();
    void ConnectCommands();

    Player &player_;
    PlayerState &State;
    // Held while a command changes the selection, which is no click of the user.
    struct SelectingByCommand {
        explicit SelectingByCommand(PlaylistWindow &window) : window_(window) { ++window_.selectingDepth_; }
        ~SelectingByCommand() { --window_.selectingDepth_; }
        PlaylistWindow &window_;
    };
    int selectingDepth_ = 0;
};
