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

// The clock runs for the whole life of the object. begin() does not restart it but only forgets
// when a line was last shown.
SyncProgress::SyncProgress(bool show) : m_show(show) {
    m_clock.start();
}

// A yes is also noted as the time of the last showing, so ask only right before show(). After a
// line at 1000 ms, a call at 1150 ms gets no and one at 1200 ms gets yes.
bool SyncProgress::due() {
    if (!m_show)
        return false;
    const qint64 now = m_clock.elapsed();
    if (m_lastShown >= 0 && now - m_lastShown < ShowEveryMs)
        return false;
    m_lastShown = now;
    return true;
}

// A total from begin(), even 0, picks the first text. Without one, the first step() switches from
// folders alone to folders and copied files.
void SyncProgress::show() {
    if (m_files >= 0) {
        Console::progress(
            PascalFormat(QCoreApplication::translate(
                             "ordovinsync", "%d von %d Dateien, %s von %s Bytes", "copy_progress"),
                         {QString::number(m_done), QString::number(m_files),
                          FormatSize(m_bytesDone), FormatSize(m_bytes)}));
    } else if (m_started > 0) {
        // Files are copied as the folders are compared.
        Console::progress(PascalFormat(
            QCoreApplication::translate(
                "ordovinsync", "%d Ordner gelesen, %d Dateien kopiert, %s Bytes", "walk_progress"),
            {QString::number(m_folders), QString::number(m_done), FormatSize(m_bytesDone)}));
    } else {
        Console::progress(QCoreApplication::translate("ovnmainfrm", "%n Ordner gelesen …",
                                                      "rs_ordner_gelesen", m_folders));
    }
}

void SyncProgress::foldersRead(int count) {
    m_folders = count;
    if (due())
        show();
}

// Until stopWhenAsked() was called, the comparison reads on despite a stop, while step() heeds one
// from the start.
bool SyncProgress::cancelled() {
    return m_stopWhenAsked && StopRequest::asked();
}

// m_folders is kept. The -1 in m_lastShown lets the first step() show its line without waiting.
void SyncProgress::begin(int files, qint64 bytes) {
    m_files = files;
    m_bytes = bytes;
    m_started = 0;
    m_done = 0;
    m_bytesDone = 0;
    m_stopped = false;
    m_failures.clear();
    m_lastShown = -1;
}

// filesDone counts finished files, so step(4, …) means that five were started. A stop returns
// before that, so the file it holds back is not counted as started.
bool SyncProgress::step(int filesDone, qint64 bytesDone, const QByteArray&) {
    if (StopRequest::asked()) {
        m_stopped = true;
        return false;
    }
    // Called before each file and, for large files, while one is copied.
    m_started = qMax(m_started, filesDone + 1);
    m_done = filesDone;
    m_bytesDone = bytesDone;
    if (due())
        show();
    return true;
}

// The run counts as stopped only if step() refused to go on and the caller reports it as cancelled
// too.
void SyncProgress::finished(const ShellFailures& failures, bool cancelled) {
    m_failures = failures;
    m_stopped = m_stopped && cancelled;
    Console::progress(QString());
}
