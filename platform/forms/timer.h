// The timer control of the forms run time: an interval of 1..65,535 ms (0 stops the events),
// Enabled, and one Timer event; setting the interval or enabling restarts the count.
#pragma once

#include <functional>
#include <memory>

namespace forms {

constexpr int kMaxTimerInterval = 65535;

class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return interval_; }
    // 0..65535; anything else throws std::out_of_range (the run time's "invalid property value").
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled with a non-zero interval: events arrive.
    bool running() const;

    std::function<void()> onTimer;

private:
    void arm();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace forms
