// The spin button control: two arrow halves that raise SpinUp and SpinDown, once when pressed and
// then repeatedly while held, one event per Delay milliseconds.
#pragma once

#include <QWidget>
#include <functional>

class QTimer;

namespace forms {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    // Milliseconds between repeated events while a half is held (0: as fast as events run).
    int delay() const { return delay_; }
    void setDelay(int ms) { delay_ = ms < 0 ? 0 : ms; }

    std::function<void()> onSpinUp, onSpinDown;

    // Presses and releases one half as the mouse does (tests, keyboard).
    void pressUp();
    void pressDown();
    void release();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    QSize sizeHint() const override;

private:
    void fire();
    QTimer* repeat_;
    int delay_ = 120;
    int held_ = 0;  // 1 up, -1 down, 0 none
};

}  // namespace forms
