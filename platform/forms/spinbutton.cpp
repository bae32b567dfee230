// The spin button: a widget of two arrow halves; pressing one raises its event at once and then
// once per Delay while it is held.
#include "platform/forms/spinbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace forms {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this)) {
    repeat_->setSingleShot(true);
    connect(repeat_, &QTimer::timeout, this, [this] { fire(); });
}

QSize SpinButton::sizeHint() const { return {16, 24}; }

void SpinButton::pressUp() {
    held_ = 1;
    fire();
}

void SpinButton::pressDown() {
    held_ = -1;
    fire();
}

void SpinButton::release() {
    held_ = 0;
    repeat_->stop();
}

// Raises the event of the held half, then waits Delay ms (read after the event, which may change it).
void SpinButton::fire() {
    if (held_ == 0) return;
    if (held_ > 0 && onSpinUp) onSpinUp();
    if (held_ < 0 && onSpinDown) onSpinDown();
    if (held_ != 0) repeat_->start(delay_);
}

void SpinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (e->position().y() < height() / 2.0)
        pressUp();
    else
        pressDown();
    update();
}

void SpinButton::mouseReleaseEvent(QMouseEvent*) {
    release();
    update();
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    const int h = height() / 2;
    for (int half = 0; half < 2; ++half) {
        QStyleOption o = opt;
        o.rect = QRect(0, half * h, width(), half ? height() - h : h);
        if ((half == 0 && held_ > 0) || (half == 1 && held_ < 0)) o.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &o, &p, this);
        style()->drawPrimitive(half ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp, &o, &p, this);
    }
}

}  // namespace forms
