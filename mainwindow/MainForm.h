#pragma once
// The skinned main window: a fixed 530 x 139 client area painted from the
// skin every 30 ms, and the player's heartbeat of two timers.
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QWidget>

class Player;
#include <cstdint>
#include <span>

struct PlayerState;
class TplayForm;
class TcinemaForm;
struct Piece;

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

    // The frame and slide bitmaps with their canvases, the skin, the about
    // image and the text colour; throws FileError when an image cannot be read.
    void CreateBitmaps();
    // Reads the skin of SkinIndex; on an error the previous skin stays.
    void LoadSkin();
    // The finished frame goes to the window in one piece.
    void PresentFrame();

    // The four screens; each composes a whole frame and presents it.
    void DrawPlayerScreen();
    void DrawMenuScreen();
    void DrawAboutScreen();
    void DrawSettingsScreen();

    // Begins the slide to `target`, whose background starts at `sourceRow` of `source`.
    void StartSlide(uint8_t target, const QImage &source, int sourceRow);
    void DrawSlideFrame();

    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);

    QTimer Timer1;  // 30 ms frame timer
    QTimer Timer2;  // 100 ms media timer

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void DrawPieces(std::span<const Piece> pieces);
    void DrawWords(const Piece &piece);
    void SetTextColor(const QColor &color);

    PlayerState &State;
    Player *player_ = nullptr;
    // FrameBitmap's canvas keeps its drawing settings (face, text colour,
    // source mode) for the whole run, so a tick only draws.
    QPainter Canvas;
    QPen textPen_{QColor(), 1};
    QPen blackPen_{Qt::black, 1};
    QPainter SlideCanvas;
    int textAscent_ = 0;  // from a text's top-left corner down to its baseline
    TplayForm *playForm_ = nullptr;
    TcinemaForm *cinemaForm_ = nullptr;
    bool closed_ = false;
};
