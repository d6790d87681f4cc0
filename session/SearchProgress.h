// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Told how a search or a walk gets on; called on the thread that runs it.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // Now and then while folders are read, with the number read so far.
    virtual void foldersRead(int count) = 0;
    // Asked before each folder: true ends the search there.
    virtual bool cancelled() { return false; }
};
