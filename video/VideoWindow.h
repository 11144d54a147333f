#pragma once
// The video window: its panel shows the picture of the current media.
#include <QWidget>

class QAction;
class QMenu;
class Player;
struct InterfaceTexts;
struct PlayerState;

class VideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit VideoWindow(Player &player);
    ~VideoWindow() override;

    void SetCaptions(const InterfaceTexts &texts);

    QWidget *videoPanel;  // the surface the media engine draws into
    QMenu *contextMenu;
    QAction *pauseAction, *fullScreenAction;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Player &player_;
    PlayerState &State;
};
