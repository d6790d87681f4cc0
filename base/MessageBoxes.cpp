// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MessageBoxes.h"

#include "base/MessagePresenter.h"
#include "base/MessageTexts.h"
#include "base/ProgramInfo.h"

// Puts the program's name into the caption and hands each box to whichever presenter is installed
// at that moment.
void MessageBoxes::showError(const QString& msg) {
    messagePresenter().showError(ProgramInfo::name() + MessageTexts::errorCaptionSuffix(), msg);
}

int MessageBoxes::showQuestion(const QString& msg) {
    return messagePresenter().showQuestion(ProgramInfo::name(), msg);
}
