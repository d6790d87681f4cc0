// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A line of plain text that never widens its row: where the text does not
// fit, it shows its start and "…". The whole belongs in the tooltip, which
// the owner sets.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent);

    // The text as painted: the whole where it fits, else its start and "…".
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
};
