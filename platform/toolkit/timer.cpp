/*
 * Drives a periodic callback from a QTimer: a change of interval or enabled state is stored first,
 * then one restart routine works out from both whether the timer runs and how precisely.
 */
#include "platform/toolkit/timer.h"

#include "platform/toolkit/application.h"

namespace tarvo {

Timer::Timer(int interval, bool enabled) : interval_(interval), enabled_(enabled) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (Tick)
            RunHandler(Name.empty() ? "timer" : "timer " + Name, Tick);
    });
    Restart();
}

void Timer::SetInterval(int ms) {
    // A negative interval is stored as 0, which stops the timer.
    interval_ = std::max(ms, 0);
    Restart();
}

void Timer::SetEnabled(bool on) {
    enabled_ = on;
    Restart();
}

void Timer::Restart() {
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    // Short intervals drive animation and hover timing; keep them precise.
    timer_.setTimerType(interval_ <= 100 ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer_.start(interval_);
}

} // namespace tarvo
