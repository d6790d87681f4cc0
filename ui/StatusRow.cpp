// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StatusRow.h"

#include "base/Placeholders.h"
#include "profiles/LastRunFile.h"
#include "profiles/LastRunText.h"
#include "ui/ElidedLabel.h"
#include "ui/Icons.h"
#include "ui/LastRunLog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Builds the row with the checkbox for old versions, one line of text and the undo button. The
// line has two sources: setStatus gives the result of the last copy, showLastRun reads the last
// unattended run of a profile. Both end in showLines, which decides what is visible and lets the
// status win. m_run keeps the run that was read, for the line and for its log link. The button's
// state comes from showRunToUndo, and its click is passed on as undoClicked.
StatusRow::StatusRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pan_Status"));
    m_keepVersions =
        new QCheckBox(QCoreApplication::translate("tovnmain", "alte Versionen in den Papierkorb",
                                                  "cb_KeepVersions.Caption"),
                      this);
    m_keepVersions->setObjectName(QStringLiteral("cb_KeepVersions"));
    // Nothing a copy replaces is lost unless the user asks for it.
    m_keepVersions->setChecked(true);
    m_keepVersions->setToolTip(QCoreApplication::translate(
        "tovnmain",
        "Eine Datei, die beim Kopieren ersetzt wird, kommt vorher in den Papierkorb ihres "
        "Laufwerks; dort lässt sie sich wiederherstellen.",
        "cb_KeepVersions.Hint"));
    // A long line never widens the window: it ends in "…", the whole of it
    // is its tooltip.
    m_status = new ElidedLabel(this);
    m_status->setObjectName(QStringLiteral("lab_Status"));
    m_lastRun = new ElidedLabel(this);
    m_lastRun->setObjectName(QStringLiteral("lab_LastRun"));
    // Beside the line, so that a long one never hides it.
    m_lastRunLog = new QLabel(this);
    m_lastRunLog->setObjectName(QStringLiteral("lab_LastRunLog"));
    // The target "log" merely makes the text a link; the handler below does not look at it. The
    // caption is escaped because it is placed in HTML.
    m_lastRunLog->setText(
        QStringLiteral("<a href=\"log\">%1</a>")
            .arg(QCoreApplication::translate("tovnmain", "Protokoll", "lab_LastRunLog.Caption")
                     .toHtmlEscaped()));
    connect(m_lastRunLog, &QLabel::linkActivated, this, [this] {
        // m_run is read anew for each profile and can be empty.
        if (m_run)
            LastRunLog::show(this, *m_run);
    });
    m_undo = new QPushButton(QCoreApplication::translate(
                                 "tovnmain", "Letzten Lauf rückgängig machen", "bbt_Undo.Caption"),
                             this);
    m_undo->setObjectName(QStringLiteral("bbt_Undo"));
    m_undo->setIcon(OvnIcons::button(OvnIcons::Undo));
    // Stays disabled until showRunToUndo names a run.
    m_undo->setEnabled(false);
    // Whole, whatever the lines beside it say: its text, its image and the
    // style's margins.
    const QStyle* style = m_undo->style();
    const int frame = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_undo) +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_undo));
    // Takes the larger of the style's hint and the sum of the parts. With text 180, image 16 and
    // frame 12 the sum is 180 + 16 + 4 + 12 = 212, which beats a hint of 200.
    m_undo->setMinimumWidth(
        qMax(m_undo->sizeHint().width(), m_undo->fontMetrics().horizontalAdvance(m_undo->text()) +
                                             m_undo->iconSize().width() + 4 + frame));
    m_undo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
#ifdef Q_OS_WIN
    // The shell of Windows tells no changes: no run there has a journal.
    m_undo->hide();
#endif
    connect(m_undo, &QPushButton::clicked, this, &StatusRow::undoClicked);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 10, 0);
    row->setSpacing(24);
    row->addWidget(m_keepVersions);
    // Both lines have the same stretch, but showLines shows at most one, which then gets all the
    // spare width.
    row->addWidget(m_status, 1);
    row->addWidget(m_lastRun, 1);
    row->addWidget(m_lastRunLog);
    row->addWidget(m_undo);
    showLines();
}

void StatusRow::showLastRun(const QString& profile) {
    m_run = LastRunFile::read(profile);
    if (!m_run) {
        // Clears what an earlier profile left, so that its run is not shown for this one.
        m_lastRun->clear();
        m_lastRun->setToolTip(QString());
        return showLines();
    }
    // The profile is the chosen one: the line says when and how.
    QString text = fillPlaceholders(QCoreApplication::translate("tovnmain",
                                                                "Letzter Lauf ohne Fenster, %s: %s",
                                                                "lab_LastRun.Caption"),
                                    {LastRunText::started(*m_run), LastRunText::outcome(*m_run)});
    const QString counts = LastRunText::counts(*m_run);
    if (!counts.isEmpty())
        text += QStringLiteral(" — ") + counts;
    // The label is a single line, so line breaks in the failure become spaces.
    if (!m_run->firstFailure.isEmpty())
        text += QStringLiteral("; ") + QString(m_run->firstFailure).replace(u'\n', u' ');
    m_lastRun->setText(text);
    m_lastRun->setToolTip(LastRunText::lines(*m_run).join(u'\n'));
    showLines();
}

// One line at a time: what the last copy did, else the last unattended run.
void StatusRow::showLines() {
    m_status->setVisible(!m_status->text().isEmpty());
    // An empty status makes room for the last run, so setStatus with an empty text brings that
    // line back.
    const bool lastRun = m_status->text().isEmpty() && !m_lastRun->text().isEmpty();
    m_lastRun->setVisible(lastRun);
    // The link needs the visible line, a run that was read and a log hint for it.
    m_lastRunLog->setVisible(lastRun && m_run && !LastRunText::logHint(*m_run).isEmpty());
}

bool StatusRow::keepVersions() const {
    return m_keepVersions->isChecked();
}

void StatusRow::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setToolTip(text);
    showLines();
}

QString StatusRow::status() const {
    return m_status->text();
}

void StatusRow::showRunToUndo(const QString& run) {
    // An empty text means there is no run to undo: the button is disabled and its tooltip says
    // why. Otherwise the text itself is the tooltip.
    m_undo->setEnabled(!run.isEmpty());
    m_undo->setToolTip(run.isEmpty() ? QCoreApplication::translate(
                                           "tovnmain",
                                           "Kein Lauf dieses Ordnerpaars, der sich rückgängig "
                                           "machen ließe.",
                                           "bbt_Undo.None")
                                     : run);
}
