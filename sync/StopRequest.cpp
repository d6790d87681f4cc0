// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/StopRequest.h"

#include <atomic>
#include <csignal>

namespace {

// The signal may come on any thread (one copying a file, say), and is read
// on another: an atomic, lock-free and so safe in a signal handler.
std::atomic<bool> stopAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void askToStop(int) {
    stopAsked = true;
}

using Handler = void (*)(int);
Handler previousInt = SIG_DFL;
Handler previousTerm = SIG_DFL;

} // namespace

StopRequest::StopRequest() {
    stopAsked = false;
    previousInt = std::signal(SIGINT, askToStop);
    previousTerm = std::signal(SIGTERM, askToStop);
}

StopRequest::~StopRequest() {
    // SIG_ERR is no handler to put back, so the default takes its place.
    std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
}

bool StopRequest::asked() {
    return stopAsked;
}
