// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StatusRow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

// Builds the row with the trash switch and the status line, and lets the window read the one and
// write the other. The switch has no signal here: keepVersions() reads the box at the moment of
// asking. The status text lives in the label alone, so status() returns what setStatus() last put
// there.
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
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lab_Status"));
    // A long line never widens the window; the whole of it is its tooltip.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 10, 0);
    row->setSpacing(24);
    row->addWidget(m_keepVersions);
    // The stretch gives the label all the width the switch leaves; its ignored width hint alone
    // would claim none.
    row->addWidget(m_status, 1);
}

bool StatusRow::keepVersions() const {
    return m_keepVersions->isChecked();
}

// Sets text and tooltip together, so a line cut off by a narrow window can still be read in full.
void StatusRow::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setToolTip(text);
}

QString StatusRow::status() const {
    return m_status->text();
}
