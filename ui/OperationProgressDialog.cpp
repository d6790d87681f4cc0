// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OperationProgressDialog.h"

#include "base/MessagePresenter.h"
#include "base/MessageTexts.h"
#include "base/Placeholders.h"
#include "base/ProgramInfo.h"
#include "catalogue/SizeFormatter.h"
#include "ui/ReadableAmounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>

// Shows the progress of a copy, trash or undo operation and lists its failures at the end. begin
// stores the totals and starts the clock, step decides by that clock whether the box is created or
// refreshed, and finished removes the box and reports. A click on Cancel sets a flag that each
// later step answers with false. The clock must be running before the first step, so begin comes
// first.
OperationProgressDialog::OperationProgressDialog(QWidget* parent, Operation operation)
    : m_parent(parent), m_operation(operation) {}

OperationProgressDialog::~OperationProgressDialog() {
    // The box is a child of m_parent and may have been deleted with it; the QPointer is null then,
    // and the delete does nothing.
    delete m_dialog;
}

void OperationProgressDialog::begin(int files, qint64 bytes) {
    m_files = files;
    m_bytes = bytes;
    // The first update falls due only after the waiting time, and that update creates the box.
    // Work that ends sooner shows none.
    m_nextUpdateMs = ShowAfterMs;
    m_clock.start();
}

// Feeds both rates with the same moment, then words the one that suits the files. 200 files of
// 50,000,000 bytes average 250,000, below SmallFileBytes, so the speed is told in files.
QString OperationProgressDialog::rateText(int filesDone, qint64 bytesDone) {
    const qint64 now = m_clock.elapsed();
    m_rate.add(now, bytesDone);
    m_fileRate.add(now, filesDone);
    // Small files take their time by their number more than by their bytes.
    const bool byFiles = m_files > 0 && m_bytes / m_files < SmallFileBytes;
    // m_fileRate was fed with file counts, so its bytesPerSecond is files per second here.
    const double perSecond = byFiles ? m_fileRate.bytesPerSecond() : m_rate.bytesPerSecond();
    if (perSecond <= 0)
        return QCoreApplication::translate("shellprogress", "Geschwindigkeit wird gemessen …",
                                           "rate_unknown");
    // Slow rates keep one decimal: 3.42 becomes 3.4, while 42.4 becomes 42.
    if (byFiles)
        return fillPlaceholders(QCoreApplication::translate("shellprogress",
                                                            "%s Dateien/s, noch etwa %s",
                                                            "rate_files_left"),
                                {QLocale().toString(perSecond, 'f', perSecond < 10 ? 1 : 0),
                                 readableDuration(m_fileRate.msLeft(m_files - filesDone))});
    return fillPlaceholders(
        QCoreApplication::translate("shellprogress", "%s/s, noch etwa %s", "rate_left"),
        {readableSize(qint64(perSecond)), readableDuration(m_rate.msLeft(m_bytes - bytesDone))});
}

// Called for every file and chunk: until the next update is due it only
// reads the clock. A Cancel click is answered at the next step.
bool OperationProgressDialog::step(int filesDone, qint64 bytesDone, const QByteArray& current) {
    const qint64 now = m_clock.elapsed();
    if (now < m_nextUpdateMs)
        return !m_cancelled;
    // Counted from now, not from the last due time: a step at 730 ms sets the next update to 780
    // ms, and missed ones are not made up for.
    m_nextUpdateMs = now + UpdateEveryMs;
    if (!m_dialog)
        show();
    update(filesDone, bytesDone, current);
    return !m_cancelled;
}

void OperationProgressDialog::show() {
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setObjectName(QStringLiteral("dlgShellProgress"));
    m_dialog->setWindowTitle(ProgramInfo::name());
    m_dialog->setWindowModality(Qt::WindowModal);
    // step has already waited ShowAfterMs; the dialog's own delay would come on top of that.
    m_dialog->setMinimumDuration(0);
    // The bar is set directly: the dialog's own setValue would handle the
    // window's events itself while it is modal.
    m_bar = new QProgressBar(m_dialog);
    m_dialog->setBar(m_bar);
    // A fixed scale of thousandths, since byte totals can exceed the int range of the bar.
    m_bar->setRange(0, 1000);
    m_dialog->setCancelButtonText(
        QCoreApplication::translate("shellprogress", "Abbrechen", "cancel"));
    // The connection ends with the box, which finished or the destructor deletes, so the lambda
    // does not outlive this object.
    QObject::connect(m_dialog, &QProgressDialog::canceled, [this] {
        m_cancelled = true;
        if (m_onCancel)
            m_onCancel();
    });
    m_dialog->show();
}

void OperationProgressDialog::update(int filesDone, qint64 bytesDone, const QByteArray& current) {
    // The noun follows the total.
    const QString what =
        m_operation == Copy
            ? QCoreApplication::translate("shellprogress", "Kopiere %d von %Ln Dateien (%s Bytes)",
                                          "copying", m_files)
        : m_operation == Undo
            ? QCoreApplication::translate("shellprogress", "Mache %d von %Ln Schritten rückgängig",
                                          "undoing", m_files)
            : QCoreApplication::translate("shellprogress",
                                          "Verschiebe %d von %Ln Dateien in den Papierkorb",
                                          "trashing", m_files);
    // translate has already put the total in for %Ln; the rest is filled here. The file at hand
    // counts as begun, so 0 done reads as 1, and the minimum keeps the last step from reading 11
    // of 10.
    QString label = fillPlaceholders(
        what, {QLocale().toString(std::min(filesDone + 1, m_files)), formatSize(bytesDone)});
    if (m_operation == Copy)
        label += QStringLiteral("\n") + rateText(filesDone, bytesDone);
    m_dialog->setLabelText(label + QStringLiteral("\n") + QFile::decodeName(current));
    // Without a byte total the bar goes by files: 3 of 12 files give 250 of 1000.
    const qint64 total = m_bytes > 0 ? m_bytes : qint64(m_files);
    const qint64 done = m_bytes > 0 ? bytesDone : qint64(filesDone);
    // A total of zero leaves the bar at 0 instead of dividing by it, and bytes beyond the
    // announced total stop at 1000.
    m_bar->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
}

void OperationProgressDialog::finished(const OperationFailures& all, bool) {
    // The box goes first, so that it does not stand beside the message. It may never have been
    // created; deleting null is harmless.
    delete m_dialog;
    // A link the target cannot hold is no failure: the line under the trees
    // says so once (CopyTexts::outcome).
    OperationFailures failures;
    for (const OperationFailure& f : all)
        if (isFailure(f))
            failures.append(f);
    // Whether the operation was cancelled plays no part: without failures nothing is shown.
    if (failures.isEmpty())
        return;
    const bool copy = m_operation == Copy;
    const QString lead =
        copy ? QCoreApplication::translate("shellprogress",
                                           "Diese Dateien wurden nicht kopiert:", "list_not_copied")
        : m_operation == Undo
            ? QCoreApplication::translate("shellprogress",
                                          "Diese Einträge blieben, wie sie sind:", "not_undone")
            : QCoreApplication::translate(
                  "shellprogress",
                  "Diese Dateien wurden nicht in den Papierkorb verschoben:", "list_not_trashed");
    // There can be more failures than announced files. With 0 files and 2 failures the text says 2
    // of 2, not 2 of 0.
    const int total = int(std::max<qsizetype>(m_files, failures.size()));
    const QString summary =
        m_operation == Undo
            ? fillPlaceholders(
                  QCoreApplication::translate("shellprogress",
                                              "%d Einträge ließen sich nicht rückgängig machen.",
                                              "not_undone_count"),
                  {QLocale().toString(failures.size())})
            : fillPlaceholders(
                  copy ? QCoreApplication::translate("shellprogress",
                                                     "%d von %Ln Dateien wurden nicht kopiert.",
                                                     "not_copied_count", total)
                       : QCoreApplication::translate(
                             "shellprogress",
                             "%d von %Ln Dateien wurden nicht in den Papierkorb "
                             "verschoben.",
                             "not_trashed_count", total),
                  {QLocale().toString(failures.size())});
    QStringList lines;
    lines.reserve(failures.size());
    for (const OperationFailure& f : failures)
        lines << QFile::decodeName(f.path) + QStringLiteral(" — ") + f.reason;
    messagePresenter().showFailureList(ProgramInfo::name() + MessageTexts::errorCaptionSuffix(),
                                       summary, lead, lines);
}
