// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SideScanner.h"

#include "base/OvnError.h"
#include "catalogue/Catalogue.h"

namespace {

// Keeps an exception in the folder instead of letting it out. On the second thread it would end
// the program; on the calling thread it would leave scan before the other side is done.
void scanInto(SideScanner::Folder& f) {
    try {
        if (!f.path.isEmpty())
            f.catalogue->scan(f.path, *f.settings, f.status, f.avoid);
    } catch (...) {
        f.error = std::current_exception();
    }
}

} // namespace

QString SideScanner::Folder::errorText() const {
    if (!error)
        return QString();
    // What an exception_ptr holds can only be examined by throwing it again.
    try {
        std::rethrow_exception(error);
    } catch (const OvnError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// m_thread is declared last, so the mutex, the condition and the flags exist before run uses them.
SideScanner::SideScanner() : m_thread([this] { run(); }) {}

SideScanner::~SideScanner() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SideScanner::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_job; });
        if (m_quit)
            return;
        std::function<void()> job = std::move(m_job);
        m_job = nullptr;
        lock.unlock();
        // Run without the lock, so that scan's caller can take it and wait meanwhile.
        job();
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}

void SideScanner::scan(Folder& left, Folder& right) {
    if (left.path.isEmpty() || right.path.isEmpty()) {
        // One side has nothing to read: no need for the second thread.
        scanInto(left);
        scanInto(right);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Set together with the job, before the wake-up: if the worker set it, the wait below
        // could find it still false and return too early.
        m_busy = true;
        // The job refers to right in the caller's hands, which holds because scan does not return
        // before m_busy is false again.
        m_job = [&] { scanInto(right); };
    }
    m_wake.notify_all();
    scanInto(left);
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
}
