#include "platform/toolkit/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <thread>

namespace tarvo {

namespace {

std::jthread &BusThread() {
    static std::jthread thread;
    return thread;
}

} // namespace

void StartSessionBusConnect() {
    if (BusThread().joinable() || !QCoreApplication::instance())
        return;
    BusThread() = std::jthread([] { QDBusConnection::sessionBus(); });
}

} // namespace tarvo
