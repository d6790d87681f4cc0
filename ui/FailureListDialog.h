// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPlainTextEdit;

// The closing list of files that an operation could not handle: a summary
// line, a lead text and the whole list, scrollable and copyable, in a box
// that stays on the screen however long the list is.
class FailureListDialog : public QDialog {
    Q_OBJECT

public:
    FailureListDialog(QWidget* parent, const QString& caption, const QString& summary,
                      const QString& lead, const QStringList& lines);

    QPlainTextEdit* list() const { return m_list; }

private:
    void fitToScreen(const QStringList& lines);

    QPlainTextEdit* m_list;
};
