// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FailureListDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// Builds an error box around a read-only text list with one entry per line, then sizes it to its
// contents. The constructor creates the widgets and layouts first and calls fitToScreen() near the
// end, because the sizing asks the finished layout for its size hint and margins.
FailureListDialog::FailureListDialog(QWidget* parent, const QString& caption,
                                     const QString& summary, const QString& lead,
                                     const QStringList& lines)
    : QDialog(parent), m_list(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("dlgFailureList"));
    setWindowTitle(caption);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize));
    auto* summaryLabel = new QLabel(summary, this);
    summaryLabel->setObjectName(QStringLiteral("lab_Summary"));
    summaryLabel->setWordWrap(true);
    auto* leadLabel = new QLabel(lead, this);
    leadLabel->setObjectName(QStringLiteral("lab_Lead"));
    leadLabel->setWordWrap(true);

    // Read-only, yet selectable: the list can be copied into a report.
    m_list->setObjectName(QStringLiteral("edi_Failures"));
    m_list->setReadOnly(true);
    // One row per entry: fitToScreen() counts and measures the lines on that assumption.
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_list->setPlainText(lines.join(u'\n'));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(summaryLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(leadLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    fitToScreen(lines);
    // With the focus on OK instead of in the list, Enter closes the box.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

// As large as the list needs, but never more than most of the screen; the
// list scrolls for the rest.
void FailureListDialog::fitToScreen(const QStringList& lines) {
    // The parent's screen sets the limits; without one it is the primary screen, and without any
    // screen an area of 800 x 600.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize most(area.width() * 4 / 5, area.height() * 4 / 5);
    // Also limits resizing by hand: an available area of 1920 x 1080 allows 1536 x 864.
    setMaximumSize(most);

    const QFontMetrics fm = m_list->fontMetrics();
    int widest = 0;
    // Measuring stops after 1000 lines to bound the work; a wider line further down is reached by
    // scrolling sideways.
    for (const QString& line : lines.mid(0, 1000))
        widest = qMax(widest, fm.horizontalAdvance(line));
    const int frame = 2 * m_list->frameWidth() + 4 * fm.averageCharWidth();
    // The height the dialog needs for everything but the list, whose own size hint is replaced by
    // the line count below.
    const int around = sizeHint().height() - m_list->sizeHint().height();
    const QSize wanted(widest + frame + 2 * layout()->contentsMargins().left(),
                       int(lines.size() + 1) * fm.lineSpacing() + frame + around);
    // The screen limit is applied last, so on a very small screen it wins over the minimum of 480
    // x 240.
    resize(wanted.expandedTo(QSize(480, 240)).boundedTo(most));
}
