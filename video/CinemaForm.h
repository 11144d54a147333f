#pragma once
// The video window: Panel1 shows the picture of the current media.
#include <QWidget>
#include <array>

class QAction;
class QMenu;
struct PlayerState;

class TcinemaForm : public QWidget {
    Q_OBJECT
public:
    explicit TcinemaForm(PlayerState &state);
    ~TcinemaForm() override;

    void FormCreate();
    void SetCaptions(const std::array<QString, 35> &texts);

    QWidget *Panel1;
    QMenu *PopupMenu1;
    QAction *pause1, *fullscreen1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PlayerState &State;
};
