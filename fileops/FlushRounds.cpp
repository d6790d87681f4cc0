// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/FlushRounds.h"

#ifndef Q_OS_WIN

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// Runs numbered flushes one after another on a thread of its own, so that copying threads can wait
// for a number instead of flushing themselves. ask() raises m_asked, run() raises m_begun before a
// flush and m_ended after it, all under m_lock, which keeps m_ended <= m_begun <= m_asked. start()
// has to succeed before a wait() on an asked round, or that wait never ends.
FlushRounds::FlushRounds(int fd) : m_fd(fd) {
    struct stat st;
    // m_flush stays empty here, which makes start() return false; the destructor still closes a
    // valid descriptor.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return;
    m_device = st.st_dev;
    m_flush = [fd] { return ::syncfs(fd) == 0 ? 0 : errno; };
}

FlushRounds::FlushRounds(std::function<int()> flush) : m_flush(std::move(flush)) {}

FlushRounds::~FlushRounds() {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_forRounds.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FlushRounds::start() {
    if (!m_flush)
        return false;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void FlushRounds::run() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_forRounds.wait(guard, [this] { return m_asked > m_begun || m_stop; });
        // Every round asked for is flushed, also when stopping: the copies
        // that asked wait for it.
        if (m_asked <= m_begun)
            return;
        const qint64 round = ++m_begun;
        // Unlocked while flushing, so that copies can ask for the next round meanwhile. The error
        // is stored before m_ended rises, so whoever sees the round ended also sees its failure.
        guard.unlock();
        const int err = m_flush();
        guard.lock();
        if (err)
            m_failed.emplace_back(round, err);
        m_ended = round;
        m_forCopies.notify_all();
    }
}

qint64 FlushRounds::firstTelling() {
    const std::lock_guard<std::mutex> guard(m_lock);
    // With 3 begun and 2 ended this is 3; with both at 3 it is 4.
    return m_begun > m_ended ? m_begun : m_begun + 1;
}

qint64 FlushRounds::ask() {
    qint64 round = 0;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // A round that has begun may have flushed the file already or not:
        // the next one has not begun yet.
        round = m_begun + 1;
        // Already asked for by another copy: both share the round.
        if (m_asked >= round)
            return round;
        m_asked = round;
    }
    m_forRounds.notify_one();
    return round;
}

bool FlushRounds::ended(qint64 round) {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_ended >= round;
}

void FlushRounds::wait(qint64 round) {
    std::unique_lock<std::mutex> guard(m_lock);
    m_forCopies.wait(guard, [&] { return m_ended >= round; });
}

int FlushRounds::failure(qint64 first, qint64 round) {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [failed, err] : m_failed)
        if (failed >= first && failed <= round)
            return err;
    return 0;
}

#endif
