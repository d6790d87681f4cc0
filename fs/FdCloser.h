// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

// Closes a descriptor when it goes out of scope; -1 is no descriptor.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};
