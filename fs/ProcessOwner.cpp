// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/ProcessOwner.h"

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

// Asks the system, not the environment, which user the process runs as and where that user's home
// is; off Windows both answers go by the effective user.
quint32 ProcessOwner::user() {
#ifdef Q_OS_WIN
    return 0;
#else
    return quint32(::geteuid());
#endif
}

QByteArray ProcessOwner::home() {
#ifdef Q_OS_WIN
    return QByteArray();
#else
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so both are checked.
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return QByteArray();
    return QByteArray(found->pw_dir);
#endif
}
