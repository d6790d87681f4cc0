// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The one seam through which the program shows message boxes. The windows
// install a presenter with real boxes; tests install one that records and answers.
class MessagePresenter {
public:
    enum Answer { Yes = 6, No = 7 };

    virtual ~MessagePresenter() = default;
    virtual void showError(const QString& caption, const QString& text) = 0;
    virtual int showQuestion(const QString& caption, const QString& text) = 0;
    // An error that lists many items: a summary line, a lead text and one
    // line per item. The plain form is one error text of lead and lines.
    virtual void showFailureList(const QString& caption, const QString& summary,
                                 const QString& lead, const QStringList& lines) {
        Q_UNUSED(summary);
        showError(caption, lead + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")));
    }
};

// Installs p (not owned); nullptr restores the fallback, which prints to
// stderr and answers every question with No, so nothing is changed unasked.
void setMessagePresenter(MessagePresenter* p);
MessagePresenter& messagePresenter();
