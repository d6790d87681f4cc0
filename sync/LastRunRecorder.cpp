// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/LastRunRecorder.h"

#include "base/OvnError.h"
#include "base/Placeholders.h"
#include "profiles/LastRunFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Gathers what is known of a profile's run at its start, then writes it as a record in begin and
// replaces that in end. The conflicts of the last record are loaded here, before begin overwrites
// it, and for a dry run too. Options without a profile leave everything empty. The options are
// held by reference and must outlive this object.
LastRunRecorder::LastRunRecorder(const SyncOptions& options) : m_options(options) {
    if (m_options.withoutProfile())
        return;
    if (const std::optional<LastRun> last = LastRunFile::read(m_options.profile))
        m_conflicts = ConflictMemory(last->conflictMarks);
    m_run.profile = m_options.profile;
    m_run.fromLeft = m_options.from == Side::Left;
    m_run.started = QDateTime::currentDateTimeUtc();
    // Made absolute, so the record does not depend on the working directory of whoever reads it.
    if (!m_options.logFile.isEmpty())
        m_run.logFile = QDir::cleanPath(QFileInfo(m_options.logFile).absoluteFilePath());
    // The journal of a systemd service keeps this run's output under this id.
    m_run.invocation = qEnvironmentVariable("INVOCATION_ID");
}

bool LastRunRecorder::records() const {
    return !m_options.withoutProfile() && !m_options.dryRun;
}

QString LastRunRecorder::written(const LastRun& run) const {
    // A record that cannot be written must not end the run, so an OvnError becomes a text for the
    // caller.
    try {
        LastRunFile::write(run);
        return QString();
    } catch (const OvnError& e) {
        return fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync", "Der Stand des Laufs für das Fenster lässt sich nicht speichern: %s",
                "last_run_unwritable"),
            {e.message()});
    }
}

QString LastRunRecorder::begin() {
    if (!records())
        return QString();
    LastRun running = m_run;
    // Until the end is known, so are the conflicts reported before.
    running.conflictMarks = m_conflicts.reported();
    return written(running);
}

QString LastRunRecorder::end(LastRun run, bool complete) {
    if (!records())
        return QString();
    // The caller's run brings the results; these fields are overwritten with what the constructor
    // noted, so both records name the same run.
    run.profile = m_run.profile;
    run.fromLeft = m_run.fromLeft;
    run.started = m_run.started;
    run.finished = QDateTime::currentDateTimeUtc();
    run.logFile = m_run.logFile;
    run.invocation = m_run.invocation;
    run.conflictMarks = m_conflicts.met();
    // With A and B reported before and B and C met now, a complete search keeps B and C; an
    // incomplete one keeps all three, as A may just not have been reached.
    if (!complete)
        run.conflictMarks.unite(m_conflicts.reported());
    return written(run);
}
