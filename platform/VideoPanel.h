#pragma once
// The surface of the video window. It is a plain widget, and stays one until
// a track with a picture comes: no OpenGL is loaded for a player that only
// plays sound.
//
// On X11 the media engine draws the picture itself into a native child
// window of the panel (NativeSurface), one pass from the decoder to the
// screen. Where windows have no id to hand over (Wayland), the engine renders
// each frame into a texture of its own GL context, whether the window is
// shown or not, and a GL view made on the first frame draws the latest one.
// Without a picture the panel shows its caption.
#include <QRect>
#include <QWidget>

class VideoFrameView;

class VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget *parent = nullptr);
    ~VideoPanel() override;

    // The X11 window the engine draws into, made on the first call; 0 where
    // the platform has no such window.
    quint64 NativeSurface();
    // Shows the native surface over `rect`, the picture's rectangle.
    void ShowSurface(const QRect &rect);
    bool SurfaceVisible() const;

    // Whether the toolkit can draw GL into the panel here: not on every
    // platform (offscreen has no such windows).
    static bool CanShowFrames();
    // The latest frame: a texture of the shared GL contexts, drawn into `rect`.
    void ShowFrame(unsigned textureId, const QRect &rect);
    // No picture any more: the caption comes back.
    void ClearFrame();
    bool HasFrame() const;

Q_SIGNALS:
    // The native surface came on the screen.
    void SurfaceShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FollowCursor();

    QWidget *surface_ = nullptr;        // the native window, on X11
    VideoFrameView *view_ = nullptr;    // the GL view, elsewhere
};
