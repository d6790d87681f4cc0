// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramInfoDialog.h"

#include "base/ProgramInfo.h"
#include "ui/Icons.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Lays out a fixed-size dialog with two tabs, one of program facts and one with a short manual,
// and fills in the facts late. The constructor has both pages built and leaves the value labels
// empty. A show event that comes from the program itself composes the window title and, the first
// time, has the labels filled; m_filled then skips that step at later showings. The labels must
// exist before they are filled, so the page with the facts has to be built in the constructor.
QString captionFormat() {
    return QCoreApplication::translate("dlgproginfo", "%s — über das Programm", "rsberdasprogra");
}

// The adjacent literals form one single source text, which together with the context and the last
// argument is the key for the translation. Changing one character here makes an existing
// translation miss, and the German text is shown instead.
QString manualText() {
    return QCoreApplication::translate(
        "dlgproginfo",
        "Ordovin ist ein Backup-Programm. Es vergleicht zwei Ordner und findet alle Dateien, "
        "die sich unterscheiden. Die Farben der aufgelisteten Dateien haben eine besondere "
        "Bedeutung; jede Datei bildet ein Paar mit ihrem Gegenstück auf der gegenüberliegenden "
        "Seite:\n"
        "\n"
        "- grau sind sozusagen nicht vorhandene Dateien, ihr Gegenstück ist blau\n"
        "- blau ist demzufolge eine Waise, die noch nicht kopiert wurde\n"
        "\n"
        "- grün ist eine neuere Datei, ihr Gegenstück ist rot\n"
        "- rot ist demzufolge eine ältere Datei als ihr grünes Gegenstück\n"
        "\n"
        "Dateien können von links nach rechts oder umgekehrt kopiert werden, entweder "
        "halbautomatisch mit den beiden Schaltflächen unten links und rechts, oder indem man "
        "Ordner mit einem Doppelklick öffnet und die Dateien wie gewohnt mit der Maus auswählt; "
        "ein Rechtsklick auf ausgewählte Dateien bietet das Kopieren oder Löschen an.\n"
        "\n"
        "Der Schalter ›schreibgeschützte Dateien überschreiben‹ kann helfen, wenn etwas "
        "fehlschlägt; unter MS Windows macht seine Einstellung keinen Unterschied.\n"
        "\n"
        "Auch Ordner können gelöscht werden; zur Sicherheit wird immer nur ein Ordner auf einmal "
        "gelöscht, auch wenn mehrere ausgewählt sind.\n"
        "\n"
        "Dateien und Ordner, die von der Festplatte gelöscht werden, wandern nur in den "
        "Papierkorb; das geht zum Beispiel bei USB-Sticks nicht. Das Verschieben in den "
        "Papierkorb funktioniert auch unter Linux.\n"
        "\n"
        "Beim ersten Start gibt es noch keine Profile. Profile sind voreingestellte Ordnerpaare "
        "(Quelle und Ziel), die oft gebraucht werden und Backups einfach machen; ohne Profile "
        "geht nichts.\n"
        "\n"
        "Im Profil-Dialog gibt man einen Profilnamen an, legt den linken und den rechten Pfad "
        "fest und den regulären Ausdruck für die zu kopierenden Dateien. Meistens ist das ›.*‹, "
        "da man ja alle Dateien sichern will, für besondere Fälle lassen sich aber auch "
        "spezielle Ausdrücke eingeben.",
        "piAnleitMemo.Lines");
}

// The label has no parent yet; the grid it is added to hands it to the page, which then deletes
// it. Aligned right, the caption ends next to its value in the neighbouring column.
QLabel* captionLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

// Creates the label without text; fillValues() supplies it later. The interaction flag lets the
// user mark and copy a value, such as the version, and replaces the label's default flags, so
// links in a text would not react to clicks.
QLabel* valueLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ProgramInfoDialog::ProgramInfoDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgProgramInfo"));
    // The heights inside depend on this size: of 320 pixels the frame takes 262 and the bottom
    // margin 8, which leaves 50 for the buttons and the gap above them.
    setFixedSize(506, 320);

    auto* panProgInfo = new QWidget(this);
    panProgInfo->setObjectName(QStringLiteral("panProgInfo"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panProgInfo);

    // Created without a parent; adding it to the column layout below makes it a child of
    // panProgInfo.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    frame->setFixedHeight(262);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pcProgInfo"));
    auto* panelLayout = new QVBoxLayout(frame);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(m_pages);

    // The page is kept in a member so that it can be selected by pointer and not by its tab
    // number. Building it also sets the label members that fillValues() writes to.
    m_programPage = buildProgramPage();
    m_pages->addTab(m_programPage,
                    QCoreApplication::translate("dlgproginfo", "Programm", "tsProgramm.Caption"));
    m_pages->addTab(buildManualPage(), QCoreApplication::translate("dlgproginfo", "Kurzanleitung",
                                                                   "tsAnleitung.Caption"));
    // The first tab added is current already; naming the page keeps it in front even if the order
    // of the tabs changes.
    m_pages->setCurrentWidget(m_programPage);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // button() finds the button because the box was created with Ok; for a standard button the box
    // does not hold it returns null.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btn_Back"));
    ok->setDefault(true);
    // Accepting hides the dialog without deleting it, so the filled labels and m_filled last until
    // the next showing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* column = new QVBoxLayout(panProgInfo);
    column->setContentsMargins(0, 0, 8, 8);
    column->addWidget(frame);
    // The stretch takes up the spare height and so keeps the buttons at the lower edge.
    column->addStretch();
    column->addWidget(buttons);
}

// Arranges a grid of three columns: captions, values and the logo. Rows 0 to 4 hold the short
// facts beside the logo, row 5 is a gap, row 6 holds the description and row 7 takes the remaining
// height.
QWidget* ProgramInfoDialog::buildProgramPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsProgramm"));

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("piImage"));
    logo->setFixedSize(128, 116);
    // The size asked for is that of the label. Change both together, since a label does not scale
    // its pixmap unless told to.
    logo->setPixmap(OvnIcons::logo(QSize(128, 116)));

    m_name = valueLabel("lbProgName");
    m_version = valueLabel("lbProgVers");
    m_copyright = valueLabel("lbCopyright");
    // A long legal notice wraps beside the logo; keep room for its second line.
    m_copyright->setWordWrap(true);
    // Worked out once from the font at construction: a line spacing of 16 pixels gives 32. A later
    // change of font does not adjust it.
    m_copyright->setMinimumHeight(2 * m_copyright->fontMetrics().lineSpacing());
    m_madeWith = valueLabel("lbErstelltMit");
    m_tools = valueLabel("lbHilfeVon1");
    m_description = valueLabel("lbBeschreibung");

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 32, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setColumnMinimumWidth(0, 140);
    // Only the value column stretches, so spare width goes to the values and not to the captions
    // or the logo.
    grid->setColumnStretch(1, 1);

    // lupdate sees the literal texts only in direct calls, hence no loop over a table.
    grid->addWidget(captionLabel("Label1", QCoreApplication::translate(
                                               "dlgproginfo", "Programmname:", "Label1.Caption")),
                    0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(
        captionLabel("Label2", QCoreApplication::translate("dlgproginfo",
                                                           "Programmversion:", "Label2.Caption")),
        1, 0);
    grid->addWidget(m_version, 1, 1);
    grid->addWidget(captionLabel("Label3", QCoreApplication::translate(
                                               "dlgproginfo", "Copyrights:", "Label3.Caption")),
                    2, 0);
    grid->addWidget(m_copyright, 2, 1);
    grid->addWidget(captionLabel("Label4", QCoreApplication::translate(
                                               "dlgproginfo", "Erstellt mit:", "Label4.Caption")),
                    3, 0);
    grid->addWidget(m_madeWith, 3, 1);
    grid->addWidget(captionLabel("Label5", QCoreApplication::translate("dlgproginfo",
                                                                       "und:", "Label5.Caption")),
                    4, 0);
    grid->addWidget(m_tools, 4, 1);
    grid->setRowMinimumHeight(5, 12);
    grid->addWidget(captionLabel("Label6", QCoreApplication::translate(
                                               "dlgproginfo", "Beschreibung:", "Label6.Caption")),
                    6, 0);
    // Spans the value and the logo column, which is possible because the logo ends in row 4.
    grid->addWidget(m_description, 6, 1, 1, 2);
    grid->addWidget(logo, 0, 2, 5, 1, Qt::AlignTop | Qt::AlignRight);
    // Without this empty stretching row the spare height would be shared among the rows above and
    // pull them apart.
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* ProgramInfoDialog::buildManualPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAnleitung"));
    auto* manual = new QPlainTextEdit;
    manual->setObjectName(QStringLiteral("piAnleitMemo"));
    manual->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    manual->setPlainText(manualText());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 0, 0);
    layout->addWidget(manual);
    return page;
}

// A spontaneous event comes from the window system, any other from a call such as exec(). The
// title is composed anew at each of the latter, the labels are filled once.
void ProgramInfoDialog::showEvent(QShowEvent* event) {
    // Restoring a minimised dialog is no new showing.
    if (!event->spontaneous()) {
        QString caption = captionFormat();
        // replace() changes the string in place, hence the local copy that is not const. A
        // translation has to keep the "%s", or the title lacks the name.
        setWindowTitle(caption.replace(QLatin1String("%s"), ProgramInfo::name()));
        if (!m_filled)
            fillValues();
    }
    QDialog::showEvent(event);
}

void ProgramInfoDialog::fillValues() {
    const VersionInfo info = readVersionInfo();
    m_name->setText(ProgramInfo::executableName());
    // The suffix is appended without a separator, so it has to bring its own.
    m_version->setText(info.fileVersion + ProgramInfo::versionSuffix());
    m_copyright->setText(info.legalCopyright);
    m_madeWith->setText(ProgramInfo::builtWith());
    m_tools->setText(ProgramInfo::builtUsing());
    // The texts carry Windows line breaks; a label breaks at "\n" only.
    m_description->setText(
        ProgramInfo::description().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_filled = true;
}

// The program file carries no version resource here: the build hands in the
// project version and the legal notice.
ProgramInfoDialog::VersionInfo ProgramInfoDialog::readVersionInfo() {
    // The order follows the fields of VersionInfo: version, then notice. Both are strings, so
    // swapping them would still compile. Decoding as UTF-8 lets the notice hold characters beyond
    // ASCII.
    return {QString::fromUtf8(ORDOVIN_VERSION), QString::fromUtf8(ORDOVIN_LEGAL_COPYRIGHT)};
}
