// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtMessagePresenter.h"

#include "ui/FailureListDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Shows modal boxes over the active window and returns once the user has closed them. Error and
// question texts first pass through forDisplay, which turns each CR LF pair into a single line
// feed; a failure list goes to its own dialog unchanged.
QString forDisplay(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

void QtMessagePresenter::showError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, forDisplay(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

int QtMessagePresenter::showQuestion(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, forDisplay(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter on the untouched box gives No, and whatever else closes it short of an explicit Yes
    // counts as No too.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

void QtMessagePresenter::showFailureList(const QString& caption, const QString& summary,
                                         const QString& lead, const QStringList& lines) {
    FailureListDialog box(QApplication::activeWindow(), caption, summary, lead, lines);
    box.exec();
}
