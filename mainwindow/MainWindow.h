#pragma once
// The skinned main window: a fixed 530 x 139 client area painted from the
// skin. It draws the state when the frame tick asks and passes the mouse and
// the keys on to the commands; it keeps no state of the player's.
#include <QPainter>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QPen>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class Player;
struct PlayerState;
struct Piece;
enum class MainScreen : uint8_t;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 530;
    static constexpr int ClientHeight = 139;

    // Placed where the settings say, with the skin read; throws FileError
    // when an image cannot be read.
    explicit MainWindow(Player &player);
    ~MainWindow() override;

    // Closes the main window as its close box would, which ends the program.
    void RequestClose();
    bool IsClosed() const { return closed_; }

    // The frame of the state as it now is; only what changed reaches the screen.
    void RenderFrame();

    // The frame and slide bitmaps with their canvases, the skin, the about
    // image and the text colour; throws FileError when an image cannot be read.
    void CreateBitmaps();
    // At shutdown: the canvases end and the frame and skin go.
    void ReleaseBitmaps();
    // Reads the skin of SkinIndex; on an error the previous skin stays.
    void LoadSkin();
    // What changed of the frame, within `area`, goes to the window.
    void PresentFrame(QRect area = QRect(0, 0, ClientWidth, ClientHeight));
    // The next frame is drawn whole, as if nothing had been drawn before.
    void ForgetDrawnFrame() { drawnValid_ = false; }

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

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The pointer has left: no piece stays lit under it.
    void leaveEvent(QEvent *event) override;
    // The window has one size: a maximized state asked for by the window
    // system (a Wayland compositor, a window manager's key) is undone.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Set once the window's handle exists: a maximized or full-screen state
    // asked for (a Wayland title bar's maximize button asks the compositor
    // directly) lifts the size limit until the state is undone, so that the
    // window can take the size the compositor gives with that state.
    void WatchAskedStates();
    // The fixed size again, once the window is back at it and in no state.
    void RestoreSizeLimit();
    static constexpr int SizeLimitCheckMs = 1500;
    static constexpr int SizeLimitChecks = 10;
    bool statesWatched_ = false;
    bool sizeFreed_ = false;  // the limit is lifted until the window is back at its size
    int sizeChecksLeft_ = 0;

    // One drawing step of a frame, as composed from the state: what it draws
    // and the pixels it may touch. Two equal steps draw the same pixels, as
    // long as the images they copy from keep their contents (the frame
    // compares those once, not step by step).
    struct DrawStep {
        enum class Kind : uint8_t { Copy, Outline, Text } kind = Kind::Copy;
        QRect bounds;
        QPoint from;                     // where a copy comes from
        const QImage *image = nullptr;
        const Piece *piece = nullptr;    // a text's piece: its shaped words
        quint32 wordsSerial = 0;         // which words the piece shaped last
        QRgb color = 0;
        bool operator==(const DrawStep &o) const
        {
            return kind == o.kind && bounds == o.bounds && from == o.from && image == o.image &&
                   piece == o.piece && wordsSerial == o.wordsSerial && color == o.color;
        }
    };
    void ComposePieces(std::span<const Piece> pieces, std::vector<DrawStep> &steps);
    void AddWords(std::vector<DrawStep> &steps, const Piece &piece, QStringView words, QRgb color);
    // Draws the screen's pieces where they differ from the frame drawn last;
    // returns the rectangle drawn again (empty when the frame is the same).
    QRect DrawPieces(std::span<const Piece> pieces);
    void DrawStepAt(const DrawStep &step, const QRect &area);
    void SetTextColor(const QColor &color);

    Player &player_;
    PlayerState &State;
    // FrameBitmap's canvas keeps its drawing settings (face, text colour,
    // source mode) for the whole run, so a tick only draws.
    QPainter Canvas;
    QPen textPen_{QColor(), 1};
    QRgb textRgb_ = qRgb(0, 0, 0);  // textPen_'s colour, as the frame's steps hold it
    QPen blackPen_{Qt::black, 1};
    QPainter SlideCanvas;
    int textAscent_ = 0;  // from a text's top-left corner down to its baseline
    struct ShapedWords {
        QString words;
        quint32 serial = 0;  // counts the changes of words
        QList<QGlyphRun> runs;
        qreal ascent = 0;
        QRectF ink;  // the glyphs' boxes, from the line's top-left corner
        QRect bounds;  // the pixels they may touch, placed at the piece
        int boundsAscent = -1;  // the text ascent the bounds were placed with
    };
    // Each text piece's words, shaped; a handful, looked up on every tick.
    std::vector<const Piece *> shapedPieces_;
    std::vector<ShapedWords> shapedWords_;
    ShapedWords &ShapedFor(const Piece *piece);
    std::vector<DrawStep> drawnSteps_, composedSteps_;  // the frame on the canvas, and the next one
    bool drawnValid_ = false;  // the canvas holds exactly drawnSteps_
    // The contents of the skin and menu images the drawn steps copied from.
    qint64 drawnSkinKey_ = 0, drawnMenuKey_ = 0;
    QImage sentFrame_;    // the frame as last handed to the display
    bool closed_ = false;
};
