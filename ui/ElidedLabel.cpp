// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

// Paints plain text shortened to the width inside the label's margins. The cut is worked out anew
// at each call from the current text, font and width, so no stored copy can go stale.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // File names are no markup.
    setTextFormat(Qt::PlainText);
    // Ignored keeps the full text's width out of the layout's reckoning, so a long name cannot
    // widen the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QRect ElidedLabel::textRoom() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, textRoom(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
