#include "platform/VideoPanel.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

VideoPanel::VideoPanel(QWidget *parent) : QOpenGLWidget(parent) {}

VideoPanel::~VideoPanel()
{
    if (blitter_.isCreated()) {
        makeCurrent();
        blitter_.destroy();
        doneCurrent();
    }
}

void VideoPanel::ShowFrame(unsigned textureId, const QRect &rect)
{
    texture_ = textureId;
    rect_ = rect;
    update();
}

void VideoPanel::ClearFrame()
{
    texture_ = 0;
    update();
}

void VideoPanel::initializeGL()
{
    blitter_.create();
}

void VideoPanel::paintGL()
{
    QOpenGLFunctions *gl = context()->functions();
    if (texture_ == 0 || !blitter_.isCreated()) {
        // The desktop's blue, with the panel's caption.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x3A, 0x6E, 0xA5));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("velmot cinema"));
        return;
    }
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    const qreal ratio = devicePixelRatioF();
    const QRect viewport(QPoint(0, 0), size() * ratio);
    const QRect target(rect_.topLeft() * ratio, rect_.size() * ratio);
    blitter_.bind();
    blitter_.blit(texture_, QOpenGLTextureBlitter::targetTransform(target, viewport),
                  QOpenGLTextureBlitter::OriginBottomLeft);
    blitter_.release();
}
