// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/ChangeLog.h"
#include "journal/RunHeader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

#ifndef Q_OS_WIN

class FolderHandle;

// A run's journal read back: its header, its changes in the order they
// were made (without those it says were not made), and how it ended.
struct RunRecord {
    RunHeader header;
    QList<EntryChange> changes; // read only when asked for
    // How many entries it made (or brought back), replaced, moved to the
    // trash; counted only when asked for.
    int made = 0;
    int replaced = 0;
    int trashed = 0;
    int restored = 0;               // brought back from the trash (an undo)
    std::optional<QDateTime> ended; // none: killed, or still running
    QByteArray outcome;             // "done", "incomplete", "stopped"
    bool running = false;           // its run still holds the journal

    int entries() const { return made + replaced + trashed + restored; }

    // How much of a journal is read: its header and its end alone, its
    // changes counted too, or kept.
    enum Detail { Header, Counts, Changes };
    // The journal of run number in the open pair folder; none when it is
    // missing or no journal.
    static std::optional<RunRecord> read(FolderHandle& pair, qint64 number, Detail detail);
};

#endif
