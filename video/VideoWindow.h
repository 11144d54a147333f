#pragma once
// The video window: its panel shows the picture of the current media. It
// goes full screen and back, takes keys for the tracks, pause and volume,
// and over a full-screen picture hides a mouse pointer left still.
#include <QMargins>
#include <QWidget>

class QAction;
class QMenu;
class Player;
struct InterfaceTexts;
struct PlayerState;

// Whether a switch to full screen holds the screen saver off while it lasts.
enum class SaverSwitch { Used, Unused };

class VideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit VideoWindow(Player &player);
    ~VideoWindow() override;

    void SetCaptions(const InterfaceTexts &texts);

    // Full screen on the screen the window is on, or back to the bounds it had.
    void ToggleFullScreen(SaverSwitch saver);
    // A double-click on the picture, and the menu's full-screen item.
    void PictureDoubleClicked();
    // Every key of the window, auto-repeated ones included: a Qt::Key.
    void KeyDown(int key);
    void MenuAboutToShow();
    // The blank pointer over the window and its picture, or the normal one.
    void HidePointer(bool hidden);
    // Where the window stands out of full screen: its frame's top-left and
    // its client size, as the settings keep them.
    QRect NormalPlace() const;
    // Shown again full screen (the next picture after one hidden there), a
    // Wayland window starts over with its size before full screen, which is
    // the size the compositor gives back when full screen ends. A picture
    // that comes while a dialog waits for the user shows once it is closed:
    // a new window would come up over the dialog and take its keys.
    void setVisible(bool visible) override;

    QWidget *videoPanel;  // the surface the media engine draws into
    QMenu *contextMenu;
    QAction *pauseAction, *fullScreenAction;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes or gives back the screen-saver hold as the window now stands.
    void UpdateScreenSaverHold();

    Player &player_;
    PlayerState &State;
    QRect normalBounds_;  // the window's own bounds at the last entry into full screen
    bool showAfterDialog_ = false;  // asked to show while a dialog waited
};
