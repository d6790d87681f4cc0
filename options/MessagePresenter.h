#pragma once

#include <QString>

// The one seam through which the program shows message boxes. The windows
// install a presenter with real boxes; tests install one that records and answers.
class MessagePresenter {
public:
    enum Answer { Yes = 6, No = 7 };

    virtual ~MessagePresenter() = default;
    virtual void showError(const QString& caption, const QString& text) = 0;
    virtual int showQuestion(const QString& caption, const QString& text) = 0;
};

// Installs p (not owned); nullptr restores the fallback, which prints to
// stderr and answers every question with No, so nothing is changed unasked.
void setMessagePresenter(MessagePresenter* p);
MessagePresenter& messagePresenter();
