// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OperationRun.h"

#include <QMetaObject>
#include <optional>

// The operation's side: it keeps what is to be shown until the window's
// thread takes it, and answers every step at once.
class OperationRun::Relay : public OperationProgress {
public:
    explicit Relay(OperationRun* run) : m_run(run) {}

    // Runs on the operation's thread, like step and finished; the mutex guards what the window's
    // thread reads.
    void begin(int files, qint64 bytes) override {
        const std::lock_guard lock(m_mutex);
        m_begin = Begin{files, bytes};
        m_tally.planned = files;
        post();
    }
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override {
        const std::lock_guard lock(m_mutex);
        // Replaces a step not yet taken: if three come before the window's thread gets to them, it
        // shows only the third.
        m_step = Step{filesDone, bytesDone, current};
        post();
        // A refused step does not count its entry as attempted. step with filesDone 4 raises
        // attempted to 5, and further chunks of that file leave it there.
        const bool goOn = !m_cancelled.load();
        // Each entry is announced once before it is handled.
        if (goOn && filesDone >= m_tally.attempted)
            m_tally.attempted = filesDone + 1;
        return goOn;
    }
    void finished(const OperationFailures& failures, bool cancelled) override {
        const std::lock_guard lock(m_mutex);
        m_failures = failures;
        m_stopped = cancelled;
        m_tally.failed = int(failures.size());
        m_tally.cancelled = cancelled;
        // Not cancelled, every entry was taken on (or refused as a whole).
        if (!cancelled)
            m_tally.attempted = m_tally.planned;
    }

    struct Begin {
        int files;
        qint64 bytes;
    };
    struct Step {
        int filesDone;
        qint64 bytesDone;
        QByteArray current;
    };

    // On the window's thread: what has come since the last time.
    void take(std::optional<Begin>& begin, std::optional<Step>& step) {
        const std::lock_guard lock(m_mutex);
        begin = std::exchange(m_begin, std::nullopt);
        step = std::exchange(m_step, std::nullopt);
        // Cleared under the same lock that empties both values, so the next begin or step queues a
        // new delivery.
        m_posted = false;
    }
    // Takes no lock: the flag is atomic, and the next step reads it.
    void cancel() { m_cancelled = true; }
    ChangeLog* changeLog() override { return m_changeLog; }
    void setChangeLog(ChangeLog* log) { m_changeLog = log; }
    OperationFailures failures() {
        const std::lock_guard lock(m_mutex);
        return m_failures;
    }
    bool stopped() {
        const std::lock_guard lock(m_mutex);
        return m_stopped;
    }
    Tally tally() {
        const std::lock_guard lock(m_mutex);
        return m_tally;
    }

private:
    // One delivery at a time is waiting in the window's queue.
    void post() {
        // Called with m_mutex held, which also guards m_posted. Without this check every chunk
        // would add an event to the queue.
        if (m_posted)
            return;
        m_posted = true;
        QMetaObject::invokeMethod(
            m_run, [run = m_run] { run->deliver(); }, Qt::QueuedConnection);
    }

    OperationRun* m_run;
    std::mutex m_mutex;
    std::optional<Begin> m_begin;
    std::optional<Step> m_step;
    bool m_posted = false;
    OperationFailures m_failures;
    bool m_stopped = false;
    Tally m_tally;
    std::atomic<bool> m_cancelled{false};
    ChangeLog* m_changeLog = nullptr; // set before the operation starts
};

OperationRun::OperationRun(QWidget* window, OperationProgressDialog::Operation operation,
                           QObject* parent)
    : QObject(parent), m_dialog(window, operation), m_relay(std::make_unique<Relay>(this)) {
    // Cancel reaches the relay at once, without waiting for the next delivery.
    m_dialog.setOnCancel([this] { m_relay->cancel(); });
}

// The thread uses this object and its relay, so it must end first. The wait lasts until the work
// returns; destroying a joinable std::thread would terminate the program.
OperationRun::~OperationRun() {
    if (m_thread.joinable()) {
        m_relay->cancel();
        m_thread.join();
    }
}

OperationRun::Tally OperationRun::tally() const {
    return m_relay->tally();
}

OperationProgress& OperationRun::progress() {
    return *m_relay;
}

void OperationRun::setChangeLog(ChangeLog* log) {
    m_relay->setChangeLog(log);
}

// Runs the work on a new thread and queues end on the window's thread after it. An exception is
// kept for end, as one leaving the thread function would terminate the program. No earlier thread
// may still be joinable.
void OperationRun::start(std::function<void()> work) {
    m_thread = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this] { end(); }, Qt::QueuedConnection);
    });
}

void OperationRun::deliver() {
    std::optional<Relay::Begin> begin;
    std::optional<Relay::Step> step;
    m_relay->take(begin, step);
    // Both can arrive in one delivery; begin goes first because it starts the clock that step
    // reads.
    if (begin)
        m_dialog.begin(begin->files, begin->bytes);
    if (step && !m_dialog.step(step->filesDone, step->bytesDone, step->current))
        m_relay->cancel();
}

void OperationRun::end() {
    // After the join m_error and the relay's results are final, so m_error needs no lock.
    m_thread.join();
    // Shows what is still waiting before finished deletes the box; with nothing waiting it does
    // nothing.
    deliver();
    m_dialog.finished(m_relay->failures(), m_relay->stopped());
    // Hands on the work's exception, or null if there was none, and leaves m_error empty.
    emit finished(std::exchange(m_error, nullptr));
}
