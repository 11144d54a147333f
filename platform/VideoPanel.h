#pragma once
// The surface of the video window. The media engine renders each frame into
// a texture of its own GL context (shared with this widget's), whether the
// window is shown or not, so playback never waits for a hidden window; the
// panel only draws the latest texture. Without a picture it shows its caption.
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>

class VideoPanel : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget *parent = nullptr);
    ~VideoPanel() override;

    // The latest frame: a texture of the shared GL contexts, drawn into `rect`.
    void ShowFrame(unsigned textureId, const QRect &rect);
    void ClearFrame();
    bool HasFrame() const { return texture_ != 0; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    QOpenGLTextureBlitter blitter_;
    unsigned texture_ = 0;
    QRect rect_;
};
