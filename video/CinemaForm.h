/*
 * A top-level window that hides instead of closing and refits a playing or paused picture on
 * resize; FormCreate, called once after construction, lays out the panel and sets the captions.
 */
#pragma once
// The video window: Panel1 shows the picture of the current media.
#include <QWidget>
#include <array>

class QAction;
class QMenu;
class Player;
struct PlayerState;

class TcinemaForm : public QWidget {
    Q_OBJECT
public:
    explicit TcinemaForm(PlayerState &state);
    ~TcinemaForm() override;

    void FormCreate();
    void SetCaptions(const std::array<QString, 35> &texts);
    void AttachPlayer(Player *player) { player_ = player; }

    QWidget *Panel1;
    QMenu *PopupMenu1;
    QAction *pause1, *fullscreen1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PlayerState &State;
    // Not owned; while null, resizing skips the refit.
    Player *player_ = nullptr;
};
