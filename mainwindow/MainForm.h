#pragma once
// The skinned main window: a fixed 530 x 139 client area painted from the
// skin every 30 ms, and the player's heartbeat of two timers.
#include <QTimer>
#include <QWidget>

class Player;
struct PlayerState;
class TplayForm;
class TcinemaForm;

class TmainForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 530;
    static constexpr int ClientHeight = 139;

    explicit TmainForm(PlayerState &state);
    ~TmainForm() override;

    // The other two windows, known once they exist.
    void SetWindows(TplayForm *playForm, TcinemaForm *cinemaForm);
    // The program the window belongs to, for the commands it runs.
    void AttachPlayer(Player *player) { player_ = player; }

    // Creation: fills the state from presets, config.ini and the language file.
    // Throws when start-up cannot complete.
    void FormCreate();
    // Shutdown: visibility and playlist at the close, the rest at destruction.
    void FormClose();
    void FormDestroy();

    // Closes the main window as its close box would, which ends the program.
    void RequestClose();
    bool IsClosed() const { return closed_; }

    // One frame tick and one media tick.
    void Timer1Timer();
    void Timer2Timer();

    // The steps of a frame tick, in order.
    void ApplyStartupVisibility();
    void SlideStep();
    void RenderFrame();

    QTimer Timer1;  // 30 ms frame timer
    QTimer Timer2;  // 100 ms media timer

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PlayerState &State;
    Player *player_ = nullptr;
    TplayForm *playForm_ = nullptr;
    TcinemaForm *cinemaForm_ = nullptr;
    bool closed_ = false;
};
