#pragma once

#include "options/MessagePresenter.h"

// The real message boxes: error icon with OK, question icon with Yes and No.
class QtMessagePresenter : public MessagePresenter {
public:
    void showError(const QString& caption, const QString& text) override;
    int showQuestion(const QString& caption, const QString& text) override;
};
