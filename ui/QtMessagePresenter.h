// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MessagePresenter.h"

// The real message boxes: error icon with OK, question icon with Yes and No.
class QtMessagePresenter : public MessagePresenter {
public:
    void showError(const QString& caption, const QString& text) override;
    int showQuestion(const QString& caption, const QString& text) override;
    // A box that keeps its OK button on the screen however long the list.
    void showFailureList(const QString& caption, const QString& summary, const QString& lead,
                         const QStringList& lines) override;
};
