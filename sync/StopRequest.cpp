// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/StopRequest.h"

#include <csignal>

namespace {

// Turns SIGINT and SIGTERM into a flag that the program polls; the handler does nothing else, as
// little more is allowed inside one.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askToStop(int) {
    stopAsked = 1;
}

using Handler = void (*)(int);
Handler previousInt = SIG_DFL;
Handler previousTerm = SIG_DFL;

} // namespace

StopRequest::StopRequest() {
    stopAsked = 0;
    previousInt = std::signal(SIGINT, askToStop);
    previousTerm = std::signal(SIGTERM, askToStop);
}

StopRequest::~StopRequest() {
    // SIG_ERR is no handler to put back, so the default takes its place.
    std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
}

bool StopRequest::asked() {
    return stopAsked != 0;
}
