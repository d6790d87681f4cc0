// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>

// Conflicts (the very same time, another size) that an earlier run of the
// profile reported. Such a conflict stays until the user decides, so a
// nightly run would fail for ever: a conflict met again while neither of its
// files changed (size, last-write time) is told as a notice, not as a
// failure. Each is known by a mark of both files' paths (source first),
// sizes and times.
class ConflictMemory {
public:
    ConflictMemory() = default;
    explicit ConflictMemory(QSet<QByteArray> reported) : m_reported(std::move(reported)) {}

    // Whether the conflict between source and target was reported before,
    // unchanged; it is remembered for the next run either way. One whose
    // files cannot be looked at is never known.
    bool knownAgain(const QByteArray& source, const QByteArray& target);
    // The marks of the conflicts reported before.
    const QSet<QByteArray>& reported() const { return m_reported; }
    // The marks of the conflicts this run met.
    const QSet<QByteArray>& met() const { return m_met; }

private:
    QSet<QByteArray> m_reported;
    QSet<QByteArray> m_met;
};
