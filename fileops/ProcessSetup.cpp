// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/ProcessSetup.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

void setUpProcessForCopies() {
#ifndef Q_OS_WIN
    std::signal(SIGXFSZ, SIG_IGN);
    // More would only make the batches longer than they need to be.
    constexpr rlim_t kWanted = 65536;
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < kWanted) {
        rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? kWanted : qMin(rl.rlim_max, kWanted);
        ::setrlimit(RLIMIT_NOFILE, &rl);
    }
#endif
}
