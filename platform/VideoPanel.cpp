#include "platform/VideoPanel.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QPainter>
#include <QWindow>

// Draws the engine's latest texture; made only where the engine renders into textures.
class VideoFrameView : public QOpenGLWidget {
public:
    explicit VideoFrameView(QWidget *parent) : QOpenGLWidget(parent)
    {
        // Clicks and the pointer's shape are the panel's.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    ~VideoFrameView() override
    {
        if (blitter_.isCreated()) {
            makeCurrent();
            blitter_.destroy();
            doneCurrent();
        }
    }
    void Show(unsigned textureId, const QRect &rect)
    {
        texture_ = textureId;
        rect_ = rect;
        update();
    }
    unsigned texture_ = 0;

protected:
    void initializeGL() override { blitter_.create(); }
    void paintGL() override
    {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        if (texture_ == 0 || !blitter_.isCreated()) return;
        const qreal ratio = devicePixelRatioF();
        const QRect viewport(QPoint(0, 0), size() * ratio);
        const QRect target(rect_.topLeft() * ratio, rect_.size() * ratio);
        blitter_.bind();
        // The engine renders unflipped: the texture's first row is the picture's top.
        blitter_.blit(texture_, QOpenGLTextureBlitter::targetTransform(target, viewport),
                      QOpenGLTextureBlitter::OriginTopLeft);
        blitter_.release();
    }

private:
    QOpenGLTextureBlitter blitter_;
    QRect rect_;
};

// The native window the engine draws into. The toolkit never paints it: a
// paint of its own, after a resize or an expose, would cover the picture
// until the engine draws the next frame, which a paused picture never does.
class EngineSurface : public QWidget {
public:
    explicit EngineSurface(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setUpdatesEnabled(false);
        setFocusPolicy(Qt::NoFocus);
    }
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent *) override {}
};

VideoPanel::VideoPanel(QWidget *parent) : QWidget(parent)
{
    // Around the picture, black.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

VideoPanel::~VideoPanel() = default;

quint64 VideoPanel::NativeSurface()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    if (!surface_) {
        // A window of its own for the engine to draw in; the panel and the
        // window's other children stay drawn by the toolkit.
        surface_ = new EngineSurface(this);
        surface_->hide();
        surface_->installEventFilter(this);
        FollowCursor();
    }
    return surface_->winId();
}

void VideoPanel::ShowSurface(const QRect &rect)
{
    if (!surface_) return;
    surface_->setGeometry(rect);
    surface_->show();
    update();
}

bool VideoPanel::SurfaceVisible() const
{
    return surface_ && surface_->isVisible();
}

bool VideoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Told once the toolkit has put the window on the screen, after the
    // whole window it belongs to was shown.
    if (watched == surface_ && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, [this] { if (SurfaceVisible()) Q_EMIT SurfaceShown(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

bool VideoPanel::CanShowFrames()
{
    // Decided by a context made as the render path makes its own: a raster
    // window's supportsOpenGL() is false under Wayland even where OpenGL
    // works. Asked only once a picture is to be shown, which needs it anyway.
    static const bool usable = [] {
        QOpenGLContext context;
        context.setShareContext(QOpenGLContext::globalShareContext());
        return context.create() && context.isValid();
    }();
    return usable;
}

void VideoPanel::ShowFrame(unsigned textureId, const QRect &rect)
{
    if (!view_) {
        view_ = new VideoFrameView(this);
        view_->setGeometry(this->rect());
    }
    view_->Show(textureId, rect);
    view_->show();
    update();
}

void VideoPanel::ClearFrame()
{
    if (surface_) surface_->hide();
    if (view_) {
        view_->Show(0, QRect());
        view_->hide();
    }
    update();
}

bool VideoPanel::HasFrame() const
{
    return (surface_ && surface_->isVisibleTo(this)) || (view_ && view_->texture_ != 0);
}

void VideoPanel::FollowCursor()
{
    if (!surface_) return;
    if (testAttribute(Qt::WA_SetCursor)) surface_->setCursor(cursor());
    else surface_->unsetCursor();
}

bool VideoPanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::CursorChange:
        // The pointer over the picture is the panel's: the native window has its own.
        FollowCursor();
        break;
    case QEvent::Resize:
        if (view_) view_->setGeometry(rect());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void VideoPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (HasFrame()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The desktop's blue, with the panel's caption.
    painter.fillRect(rect(), QColor(0x3A, 0x6E, 0xA5));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("velmot cinema"));
}
