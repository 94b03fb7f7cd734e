// A timer: Tick runs every Interval milliseconds while Enabled and Interval > 0. Changing the
// interval or enabling restarts the count. What Tick throws is reported (RunHandler) and the
// timer goes on.
#pragma once

#include <QTimer>
#include <functional>
#include <string>

namespace tarvo {

class Timer {
public:
    explicit Timer(int interval = 0, bool enabled = true);

    std::function<void()> Tick;
    // Names the timer when a Tick fault is reported ("Internal error in timer Name: ...").
    std::string Name;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Running() const { return timer_.isActive(); }

private:
    void Restart();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

} // namespace tarvo
