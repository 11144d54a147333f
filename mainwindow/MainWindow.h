#pragma once
// The skinned main window: a fixed 530 x 139 client area painted from the
// skin every 30 ms, and the player's heartbeat of two timers.
#include <QHash>
#include <QPainter>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QPen>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <span>

class Player;
struct PlayerState;
struct Piece;
enum class MainScreen : uint8_t;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 530;
    static constexpr int ClientHeight = 139;

    // Fills the state from presets, config.ini and the language file, places
    // the window and reads the skin; the timers run from here on. Throws when
    // the player cannot start.
    explicit MainWindow(Player &player);
    ~MainWindow() override;

    // Closes the main window as its close box would, which ends the program.
    void RequestClose();
    bool IsClosed() const { return closed_; }

    // One frame tick and one media tick.
    void FrameTick();
    void MediaTick();
    void StopTimers();

    // Steps of the frame tick.
    void ApplyStartupVisibility();
    void SlideStep();
    void RenderFrame();

    // The frame and slide bitmaps with their canvases, the skin, the about
    // image and the text colour; throws FileError when an image cannot be read.
    void CreateBitmaps();
    // At shutdown: the canvases end and the frame and skin go.
    void ReleaseBitmaps();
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
    void StartSlide(MainScreen target, const QImage &source, int sourceRow);
    void DrawSlideFrame();

    // The pointer moved over the client area; the next frame draws the hover looks.
    void PointerMoved(int x, int y);

    QTimer frameTimer;  // 30 ms: the frame tick
    QTimer mediaTimer;  // 100 ms: the media tick

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DrawPieces(std::span<const Piece> pieces);
    void DrawWords(const Piece &piece);
    void SetTextColor(const QColor &color);

    Player &player_;
    PlayerState &State;
    // FrameBitmap's canvas keeps its drawing settings (face, text colour,
    // source mode) for the whole run, so a tick only draws.
    QPainter Canvas;
    QPen textPen_{QColor(), 1};
    QPen blackPen_{Qt::black, 1};
    QPainter SlideCanvas;
    int textAscent_ = 0;  // from a text's top-left corner down to its baseline
    struct ShapedWords {
        QString words;
        QList<QGlyphRun> runs;
        qreal ascent = 0;
    };
    QHash<const Piece *, ShapedWords> shapedWords_;  // each text piece's words, shaped
    QImage sentFrame_;    // the frame as last handed to the display
    bool closed_ = false;
};
