// The player's default timers: one single-shot QTimer per animation on the UI thread's loop.
#include <QTimer>
#include <map>
#include <memory>

#include "platform/anim/player.h"

namespace anim {

namespace {

class QtScheduler : public Scheduler {
public:
    void arm(TimerClient* client, int delayMs) override {
        auto& timer = timers_[client];
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer.get(), &QTimer::timeout, [client] { client->onTimer(); });
        }
        timer->start(delayMs < 0 ? 0 : delayMs);
    }
    void disarm(TimerClient* client) override {
        // Timers are kept for reuse: disarming may happen inside the timer's own timeout.
        auto it = timers_.find(client);
        if (it != timers_.end()) it->second->stop();
    }

private:
    std::map<TimerClient*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace

Scheduler& qtScheduler() {
    static QtScheduler s;
    return s;
}

}  // namespace anim
