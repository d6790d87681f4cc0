// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// Stands in for the bottom panel while the window reads the disk: what is
// being read, a bar that keeps moving, and, for a search, "abbrechen"
// (also Escape).
class BusyPanel : public QWidget {
    Q_OBJECT
public:
    explicit BusyPanel(QWidget* parent);

    // Shows the panel; with a cancel button when the work can be cancelled.
    void start(bool cancellable);
    void setText(const QString& text);
    const QString& text() const { return m_text; }

signals:
    void cancelClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showText();

    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QString m_text;
};
