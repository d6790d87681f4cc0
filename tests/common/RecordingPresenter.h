// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MessagePresenter.h"

#include <QList>
#include <QString>

// Stands in for the message boxes: records every box and answers questions
// from a queue (No when the queue is empty).
class RecordingPresenter : public MessagePresenter {
public:
    struct Box {
        QString kind; // "error" or "question"
        QString caption;
        QString text;
    };

    RecordingPresenter() { setMessagePresenter(this); }
    ~RecordingPresenter() override { setMessagePresenter(nullptr); }

    void showError(const QString& caption, const QString& text) override {
        boxes.append({QStringLiteral("error"), caption, text});
    }
    int showQuestion(const QString& caption, const QString& text) override {
        boxes.append({QStringLiteral("question"), caption, text});
        return answers.isEmpty() ? No : answers.takeFirst();
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& b : boxes)
            out << b.text;
        return out;
    }
    void clear() { boxes.clear(); }

    QList<Box> boxes;
    QList<int> answers;
};
