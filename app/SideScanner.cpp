/*
 * Keeps one worker thread asleep on m_wake until scan() hands it the right side as a job, while
 * the calling thread reads the left. m_mutex guards m_job, m_busy and m_quit; the same condition
 * variable reports the end of the job back.
 */
#include "app/SideScanner.h"

#include "catalogue/DirDatColl.h"

namespace {

// An exception leaving the worker's thread function would end the program, so it travels as a
// pointer.
std::exception_ptr scanInto(TddCollection& coll, const QByteArray& path, bool leftSide) {
    try {
        if (!path.isEmpty())
            coll.ScanDir(path, leftSide);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

// run() uses the mutex and flags at once, so m_thread must stay the last member declared.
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
        job();
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}

SideScanner::Errors SideScanner::scan(TddCollection& left, const QByteArray& pathL,
                                      TddCollection& right, const QByteArray& pathR) {
    Errors errors;
    if (pathL.isEmpty() || pathR.isEmpty()) {
        // One side has nothing to read: no need for the second thread.
        errors.left = scanInto(left, pathL, true);
        errors.right = scanInto(right, pathR, false);
        return errors;
    }
    {
        std::lock_guard lock(m_mutex);
        m_busy = true;
        // Captures scan()'s locals by reference, so scan() must not return before m_busy is false
        // again.
        m_job = [&] { errors.right = scanInto(right, pathR, false); };
    }
    m_wake.notify_all();
    errors.left = scanInto(left, pathL, true);
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
    return errors;
}
