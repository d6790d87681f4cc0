// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncProgress.h"

#include "base/Placeholders.h"
#include "catalogue/SizeFormatter.h"
#include "sync/Console.h"
#include "sync/StopRequest.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Often enough to see it move, rarely enough to cost nothing.
constexpr qint64 ShowEveryMs = 200;

// "12,34 MB/s", in powers of 1000 as the window says sizes.
QString rateText(double bytesPerSecond) {
    static const char* const units[] = {"kB/s", "MB/s", "GB/s", "TB/s"};
    double value = qMax(0.0, bytesPerSecond) / 1000;
    int unit = 0;
    // The bound is where two decimals would round up to 1000.00: 999 996 bytes a second give
    // 999.996, which becomes "1,00 MB/s" in a German locale, not "1000,00 kB/s". The test on unit
    // keeps the index inside the array, so TB/s takes whatever is larger.
    while (value >= 999.995 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    return QLocale().toString(value, 'f', 2) + u' ' + QLatin1String(units[unit]);
}

// "1:02:03", as rsync shows the time left.
QString timeText(qint64 ms) {
    // Rounds up, so a last millisecond still shows as one second. 3 723 000 ms are 3723 s, shown
    // as 1:02:03.
    const qint64 s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

int percent(qint64 done, qint64 of) {
    // An empty plan counts as done, which also avoids dividing by zero. The division rounds down,
    // so 999 of 1000 is 99, and more done than planned stays at 100.
    return of <= 0 ? 100 : int(qBound(qint64(0), done * 100 / of, qint64(100)));
}

} // namespace

SyncProgress::SyncProgress(bool show) : m_show(show) {
    m_clock.start();
}

QString SyncProgress::copyLine(qint64 bytesDone, double bytesPerSecond, int filesDone, int folders,
                               int plannedFiles, qint64 plannedBytes, qint64 msLeft) {
    if (plannedFiles <= 0)
        return fillPlaceholders(
            QCoreApplication::translate("ordovinsync",
                                        "%s Bytes  %s  %d Dateien kopiert, %d Ordner gelesen",
                                        "copy_progress_walking"),
            {formatSize(bytesDone), rateText(bytesPerSecond), QString::number(filesDone),
             QString::number(folders)});
    // A plan of empty files has no bytes to measure by, so the files count instead: one of three
    // done is 33.
    const int share =
        plannedBytes > 0 ? percent(bytesDone, plannedBytes) : percent(filesDone, plannedFiles);
    // Text and arguments are chosen by the same test, as the text with the time left takes six
    // values and the other five.
    return fillPlaceholders(
        msLeft < 0
            ? QCoreApplication::translate("ordovinsync", "%s Bytes  %d %%  %s  %d von %d Dateien",
                                          "copy_progress_planned")
            : QCoreApplication::translate("ordovinsync",
                                          "%s Bytes  %d %%  %s  noch %s  %d von %d Dateien",
                                          "copy_progress_left"),
        msLeft < 0
            ? QStringList{formatSize(bytesDone), QString::number(share), rateText(bytesPerSecond),
                          QString::number(filesDone), QString::number(plannedFiles)}
            : QStringList{formatSize(bytesDone), QString::number(share), rateText(bytesPerSecond),
                          timeText(msLeft), QString::number(filesDone),
                          QString::number(plannedFiles)});
}

// A true answer also notes the time, so a caller that gets it must show the line. A negative
// m_lastShown lifts the wait.
bool SyncProgress::due() {
    if (!m_show)
        return false;
    const qint64 now = m_clock.elapsed();
    if (m_lastShown >= 0 && now - m_lastShown < ShowEveryMs)
        return false;
    m_lastShown = now;
    return true;
}

void SyncProgress::show() {
    if (m_trashTotal >= 0) {
        // m_done counts within the current batch only; earlier batches are in m_trashBefore.
        const qint64 done = m_trashBefore + m_done;
        Console::progress(fillPlaceholders(
            QCoreApplication::translate("ordovinsync",
                                        "%d von %d Einträgen in den Papierkorb verschoben (%d %%)",
                                        "trash_progress"),
            {QString::number(done), QString::number(m_trashTotal),
             QString::number(percent(done, m_trashTotal))}));
        return;
    }
    // A whole list is planned from its start (the shell's copy on Windows).
    const bool whole = m_files >= 0;
    // Before the first file and without a plan, only the folders read can be told.
    if (!whole && m_started == 0 && !m_planKnown) {
        Console::progress(QCoreApplication::translate("ovnmainfrm", "%n Ordner gelesen …",
                                                      "rs_ordner_gelesen", m_folders));
        return;
    }
    const int files = whole ? m_files : m_plannedFiles;
    const qint64 bytes = whole ? m_bytes : m_plannedBytes;
    // The rate gets its samples here, so only when a line is shown.
    m_rate.add(m_clock.elapsed(), m_bytesDone);
    const bool known = whole || m_planKnown;
    // While the comparison runs the plan still grows: 0 files make copyLine leave out share and
    // time left.
    Console::progress(copyLine(m_bytesDone, m_rate.bytesPerSecond(), m_done, m_folders,
                               known ? files : 0, bytes,
                               known ? m_rate.msLeft(bytes - m_bytesDone) : -1));
}

void SyncProgress::foldersRead(int count) {
    m_folders = count;
    if (due())
        show();
}

bool SyncProgress::cancelled() {
    return m_stopWhenAsked && StopRequest::asked();
}

void SyncProgress::planned(qint64 bytes) {
    ++m_plannedFiles;
    m_plannedBytes += bytes;
}

void SyncProgress::planKnown() {
    m_planKnown = true;
    m_lastShown = -1;
    if (m_plannedFiles > 0 && due())
        show();
}

void SyncProgress::trashPlanned(qint64 entries) {
    m_trashTotal = entries;
    m_trashBefore = 0;
}

// A batch of the trash also comes through here. It must not pass for a whole list of copies, so
// m_files and m_bytes stay; the counters start anew for each batch.
void SyncProgress::begin(int files, qint64 bytes) {
    if (m_trashTotal < 0) {
        m_files = files;
        m_bytes = bytes;
    }
    m_started = 0;
    m_done = 0;
    m_bytesDone = 0;
    m_stopped = false;
    m_failures.clear();
    m_lastShown = -1;
}

bool SyncProgress::step(int filesDone, qint64 bytesDone, const QByteArray&) {
    // Asked before the counters move, so filesStarted does not include the file that is refused
    // here.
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

void SyncProgress::finished(const OperationFailures& failures, bool cancelled) {
    m_failures = failures;
    // A stop seen in step counts only if the operation also says it was cancelled.
    m_stopped = m_stopped && cancelled;
    // Adds the started entries, as the last step comes before its entry is done: three entries end
    // with m_done at 2 and m_started at 3.
    if (m_trashTotal >= 0)
        m_trashBefore += m_started;
    Console::progress(QString());
}
