#pragma once

#include <QByteArray>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TddCollection;

// Reads one directory level of both sides at once: the right side on a
// thread of its own while the calling thread reads the left. The caller
// installs the file-name filter first and reports the errors afterwards,
// left before right, as if the two had been read one after the other.
class SideScanner {
public:
    SideScanner();
    ~SideScanner();
    SideScanner(const SideScanner&) = delete;
    SideScanner& operator=(const SideScanner&) = delete;

    struct Errors {
        std::exception_ptr left;
        std::exception_ptr right;
    };

    // Appends the entries of each path to its catalogue; an empty path reads nothing.
    Errors scan(TddCollection& left, const QByteArray& pathL, TddCollection& right,
                const QByteArray& pathR);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};
