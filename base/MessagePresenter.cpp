// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MessagePresenter.h"

#include <cstdio>

namespace {

// Holds the presenter in use for the whole program and prints to stderr while none is installed,
// so a message also gets out without a window.
class StderrPresenter final : public MessagePresenter {
public:
    void showError(const QString& caption, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    int showQuestion(const QString& caption, const QString& text) override {
        std::fprintf(stderr, "%s: %s -> Nein\n", qUtf8Printable(caption), qUtf8Printable(text));
        return No;
    }
};

StderrPresenter fallbackPresenter;
MessagePresenter* current = nullptr;

} // namespace

void setMessagePresenter(MessagePresenter* p) {
    // Only the pointer is kept: p must stay alive until another presenter or nullptr replaces it.
    current = p;
}

MessagePresenter& messagePresenter() {
    return current ? *current : fallbackPresenter;
}
