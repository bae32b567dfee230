// The picture window: paints the last frame over its whole area, black before the first.
#include "platform/mci/videoview.h"

#include <QPainter>

namespace mci {

// Keeps the latest picture and paints it when Qt asks: setFrame stores and counts it and calls
// update(), which only schedules paintEvent. Frames set in quick succession may therefore share
// one repaint.
VideoView::VideoView(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : Qt::Window) {
    setObjectName("mciVideo");
    setFocusPolicy(Qt::NoFocus);
    // With these two attributes Qt does not clear the background, so paintEvent has to cover the
    // whole area itself, also before the first frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                       Qt::X11BypassWindowManagerHint);
    }
}

void VideoView::setFrame(const QImage& frame) {
    frame_ = frame;
    ++shown_;
    update();
}

void VideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (frame_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    if (frame_.size() == size()) p.drawImage(0, 0, frame_);
    else p.drawImage(rect(), frame_);
}

}  // namespace mci
