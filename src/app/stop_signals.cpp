/*
 * Replaces the SIGINT and SIGTERM handlers for an object's lifetime with one that stores the
 * signal number for received() to read.
 */
#include "app/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace frontend {

namespace {

// The one thing a signal handler may set: the process's, by nature.
volatile std::sig_atomic_t receivedSignal = 0;

// There is one saved action per signal, so two StopSignals must not overlap: the second would save
// noteStopSignal as the old handler.
struct sigaction oldInterrupt {};
struct sigaction oldTerminate {};

extern "C" void noteStopSignal(int signal) {
    receivedSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &oldInterrupt);
    ::sigaction(SIGTERM, &action, &oldTerminate);
}

StopSignals::~StopSignals() {
    ::sigaction(SIGINT, &oldInterrupt, nullptr);
    ::sigaction(SIGTERM, &oldTerminate, nullptr);
}

int StopSignals::received() {
    return receivedSignal;
}

}  // namespace frontend
