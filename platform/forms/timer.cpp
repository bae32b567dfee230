// The timer control on a Qt timer: the interval limits, Enabled, and the count restarted by every
// change of either.
#include "platform/forms/timer.h"

#include <QTimer>
#include <stdexcept>

namespace forms {

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer() : impl_(std::make_unique<Impl>()) {
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        if (onTimer) onTimer();
    });
}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > kMaxTimerInterval) throw std::out_of_range("timer interval out of range: " + std::to_string(ms));
    interval_ = ms;
    arm();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    arm();
}

bool Timer::running() const { return enabled_ && interval_ > 0; }

void Timer::arm() {
    impl_->timer.stop();
    if (running()) impl_->timer.start(interval_);
}

}  // namespace forms
