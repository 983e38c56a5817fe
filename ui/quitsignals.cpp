// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kalumo::ui {

namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
int gWake[2] = {-1, -1};
int gQuitStatus = 0; // read and written on the GUI thread only

extern "C" void wake(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    (void)!::write(gWake[0], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (gWake[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gWake) != 0)
        return;
    auto* notifier = new QSocketNotifier(gWake[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        const int signal = ::read(gWake[1], &byte, 1) == 1 ? byte : SIGTERM;
        gQuitStatus = 128 + signal;
        // Ends nested loops too, such as an open message box's.
        QCoreApplication::exit(gQuitStatus);
    });
    struct sigaction action {};
    action.sa_handler = wake;
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

std::optional<int> quitAsked() {
    if (gQuitStatus == 0) return std::nullopt;
    return gQuitStatus;
}

} // namespace kalumo::ui
