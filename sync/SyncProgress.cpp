// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncProgress.h"

#include "catalogue/SizeFormatter.h"
#include "options/PascalFormat.h"
#include "sync/Console.h"
#include "sync/StopRequest.h"

#include <QCoreApplication>

namespace {

// Often enough to see it move, rarely enough to cost nothing.
constexpr qint64 ShowEveryMs = 200;

} // namespace

SyncProgress::SyncProgress(bool show) : m_show(show) {
    m_clock.start();
}

bool SyncProgress::due() {
    if (!m_show)
        return false;
    const qint64 now = m_clock.elapsed();
    if (m_lastShown >= 0 && now - m_lastShown < ShowEveryMs)
        return false;
    m_lastShown = now;
    return true;
}

void SyncProgress::foldersRead(int count) {
    if (due())
        Console::progress(QCoreApplication::translate("ovnmainfrm", "%n Ordner gelesen …",
                                                      "rs_ordner_gelesen", count));
}

void SyncProgress::begin(int files, qint64 bytes) {
    m_files = files;
    m_bytes = bytes;
    m_started = 0;
    m_stopped = false;
    m_failures.clear();
    m_lastShown = -1;
}

bool SyncProgress::step(int filesDone, qint64 bytesDone, const QByteArray&) {
    if (StopRequest::asked()) {
        m_stopped = true;
        return false;
    }
    // Called before each file and, for large files, while one is copied.
    m_started = qMax(m_started, filesDone + 1);
    if (due())
        Console::progress(
            PascalFormat(QCoreApplication::translate(
                             "ordovinsync", "%d von %d Dateien, %s von %s Bytes", "copy_progress"),
                         {QString::number(filesDone), QString::number(m_files),
                          FormatSize(bytesDone), FormatSize(m_bytes)}));
    return true;
}

void SyncProgress::finished(const ShellFailures& failures, bool cancelled) {
    m_failures = failures;
    m_stopped = m_stopped && cancelled;
    Console::progress(QString());
}
