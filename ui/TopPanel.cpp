// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TopPanel.h"

#include "catalogue/CatalogueEntry.h"
#include "ui/Icons.h"
#include "ui/KeyHint.h"
#include "ui/RowColors.h"
#include "ui/RowLook.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the panel of controls at the top of the window out of small helpers that create named
// labels, check boxes and buttons, and a colour key drawn from the same row colours and shapes as
// the file lists. The constructor makes the widgets, connects them and then nests the layouts that
// place them. The panel acts on nothing itself: clicks and choices leave as its signals, while the
// switches are read through getters when their state is needed. Captions and hints are translated
// while the panel is being built, so a translation has to be installed before that.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A button of the design's size at least, with its image and a key that
// does the same (named in its hint; a disabled button ignores it).
QPushButton* imageButton(QWidget* parent, const char* name, const QString& text,
                         const QString& hint, int imageIndex, int width,
                         const QKeySequence& key = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(OvnIcons::button(imageIndex));
    b->setMinimumSize(width, 30);
    if (!key.isEmpty()) {
        // The button owns the action, so the key goes away with it. The shortcut takes effect only
        // once addAction() has attached the action to a widget.
        auto* action = new QAction(b);
        action->setShortcut(key);
        // The key works while the button's window is active, whichever widget in it has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        b->addAction(action);
        // Going through click() rather than straight to a slot gives the key the same path as the
        // mouse: clicked() is emitted, and a disabled button emits nothing.
        QObject::connect(action, &QAction::triggered, b, &QPushButton::click);
        b->setToolTip(withKeyHint(hint, key));
    }
    return b;
}

// The key to the colours of the file rows, where a new user sees it: each
// line with the shape the rows of that colour carry.
QWidget* legend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("pan_Legende"));
    auto* lines = new QGridLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setHorizontalSpacing(4);
    lines->setVerticalSpacing(0);
    // One entry per line of the key, top to bottom. The colour and the row kind stand side by side
    // here and must be changed together, or the key would show a shape that does not belong to its
    // colour.
    const struct {
        const char* name;
        const char* imageName;
        EntryColor color;
        RowKind kind;
        QString text;
    } keys[] = {
        {"lab_LegendeBlau", "img_LegendeBlau", EntryColor::Orphan, RowKind::OnlyHere,
         QCoreApplication::translate("tovnmain", "blau: nur hier", "lab_LegendeBlau")},
        {"lab_LegendeGruen", "img_LegendeGruen", EntryColor::Newer, RowKind::Newer,
         QCoreApplication::translate("tovnmain", "grün: neuer", "lab_LegendeGruen")},
        {"lab_LegendeRot", "img_LegendeRot", EntryColor::Older, RowKind::Older,
         QCoreApplication::translate("tovnmain", "rot: älter", "lab_LegendeRot")},
        {"lab_LegendeGrau", "img_LegendeGrau", EntryColor::Placeholder, RowKind::Placeholder,
         QCoreApplication::translate("tovnmain", "grau: fehlt hier", "lab_LegendeGrau")},
        {"lab_LegendeOrange", "img_LegendeOrange", EntryColor::Conflict, RowKind::Conflict,
         QCoreApplication::translate("tovnmain", "orange: gleiche Zeit, andere Größe",
                                     "lab_LegendeOrange")},
    };
    int row = 0;
    for (const auto& key : keys) {
        QLabel* line = label(legend, key.name, key.text);
        // Only the text colour is replaced in a copy of the label's palette; the other roles stay
        // as they were.
        QPalette colours = line->palette();
        colours.setColor(QPalette::WindowText, rowColor(key.color));
        // A font height of 15 gives an image of 13 pixels, one of 20 is capped at 16.
        line->setPalette(colours);
        // As small as the line, so that the key keeps its height.
        const int size = qMin(16, line->fontMetrics().height() - 2);
        QLabel* image = label(legend, key.imageName, QString());
        image->setPixmap(OvnIcons::row({key.kind}).pixmap(size, size));
        // The label holds only a picture, so a screen reader needs the kind in words.
        image->setAccessibleName(rowKindText(key.kind));
        lines->addWidget(image, row, 0, Qt::AlignCenter);
        lines->addWidget(line, row, 1);
        ++row;
    }
    // Set on the container alone: the labels inside have no hint of their own, so hovering over
    // any of them shows this one.
    legend->setToolTip(QCoreApplication::translate(
        "tovnmain",
        "blau: nur auf dieser Seite, grün: neuer als das Gegenstück, rot: älter als das "
        "Gegenstück, grau: fehlt auf dieser Seite, orange: gleiche Zeit, andere Größe (welche "
        "neuer ist, lässt sich nicht sagen). „suchen“ wählt die blauen und grünen Dateien.",
        "pan_Legende.Hint"));
    return legend;
}

// A label above its field.
QVBoxLayout* labelled(QLabel* caption, QWidget* field) {
    // The column has no parent yet; the caller must add it to another layout, which then owns it.
    // The two widgets already belong to the panel.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(caption);
    column->addWidget(field);
    return column;
}

} // namespace

TopPanel::TopPanel(QAbstractItemModel* profileNames, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pan_Oben"));
    setFixedHeight(128);

    m_profileCount =
        label(this, "lab_Profile",
              QCoreApplication::translate("tovnmain", "Profil", "lab_Profile.Caption"));
    m_profileList = new QComboBox(this);
    m_profileList->setObjectName(QStringLiteral("cmb_SelectProfil"));
    m_profileList->setEditable(false);
    // The box reads its entries from the caller's model, so profiles added or removed there show
    // up without the list being filled again here.
    m_profileList->setModel(profileNames);
    m_profileList->setMaxVisibleItems(16);
    m_profileList->setMinimumWidth(216);
    m_profileList->setToolTip(QCoreApplication::translate("tovnmain", "Auswählen eines Profils",
                                                          "cmb_SelectProfil.Hint"));
    // activated() comes from the user only; choices made in code stay silent.
    connect(m_profileList, &QComboBox::activated, this, &TopPanel::profileChosen);

    QLabel* filterCaption =
        label(this, "lab_Filter",
              QCoreApplication::translate("tovnmain", "Datei-Filter", "lab_Filter.Caption"));
    // Text shown until setFilter() replaces it. Read-only still lets the user select and copy it.
    m_filter = new QLineEdit(QStringLiteral(".*"), this);
    m_filter->setObjectName(QStringLiteral("edi_DatFilt"));
    m_filter->setReadOnly(true);
    m_filter->setMinimumWidth(248);
    // Shown, not typed in: on the panel's own background, not a white field.
    QPalette shown = m_filter->palette();
    // A palette keeps separate colours for each group, so all three are set; with Active alone the
    // field could turn white again when the window loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shown.setColor(group, QPalette::Base, shown.color(group, QPalette::Window));
    m_filter->setPalette(shown);

    // A new check box is unchecked and nothing here checks one, which is what makes the switches
    // start off.
    m_allowNewer =
        checkBox(this, "cb_AllowNewerFiles",
                 QCoreApplication::translate("tovnmain", "neuere Dateien mit älteren überschreiben",
                                             "cb_AllowNewerFiles.Caption"));
    m_allowReadOnly =
        checkBox(this, "cb_AllowOverwriteWP",
                 QCoreApplication::translate("tovnmain", "schreibgeschützte Dateien überschreiben",
                                             "cb_AllowOverwriteWP.Caption"));
    m_allowFolderDelete =
        checkBox(this, "cb_AllowDeleteDir",
                 QCoreApplication::translate("tovnmain", "löschen von Ordnern erlauben",
                                             "cb_AllowDeleteDir.Caption"));
    m_hidden = checkBox(this, "cb_AllowHidden",
                        QCoreApplication::translate("tovnmain", "versteckte Dateien suchen",
                                                    "cb_AllowHidden.Caption"));
    // Unlike activated() of the profile list, toggled() also fires when code changes the switch,
    // so a setChecked() from outside would be announced too.
    connect(m_hidden, &QCheckBox::toggled, this, &TopPanel::hiddenToggled);

    QPushButton* refresh =
        imageButton(this, "bbt_Refresh",
                    QCoreApplication::translate("tovnmain", "Neu einlesen", "bbt_Refresh.Caption"),
                    QCoreApplication::translate("tovnmain", "... der Ordner auf beiden Seiten",
                                                "bbt_Refresh.Hint"),
                    OvnIcons::Refresh, 130, QKeySequence(Qt::Key_F5));
    QPushButton* quit = imageButton(
        this, "bbt_Beenden",
        QCoreApplication::translate("tovnmain", "Beenden", "bbt_Beenden.Caption"),
        QCoreApplication::translate("tovnmain", "... des Programmes", "bbt_Beenden.Hint"),
        OvnIcons::Beenden, 98, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // No key is passed, so imageButton() creates no action and leaves the hint as it is.
    QPushButton* info = imageButton(
        this, "bbt_Ueber", QCoreApplication::translate("tovnmain", "Info", "bbt_Ueber.Caption"),
        QCoreApplication::translate("tovnmain", "... über das Programm", "bbt_Ueber.Hint"),
        OvnIcons::Info, 98);
    QPushButton* profiles =
        imageButton(this, "bbt_Profile",
                    QCoreApplication::translate("tovnmain", "Profile", "bbt_Profile.Caption"),
                    QCoreApplication::translate("tovnmain", "... erstellen, ändern oder löschen",
                                                "bbt_Profile.Hint"),
                    OvnIcons::Profile, 98);
    // The buttons are local to the constructor and reach the outside only through these signals.
    connect(refresh, &QPushButton::clicked, this, &TopPanel::refreshClicked);
    connect(quit, &QPushButton::clicked, this, &TopPanel::quitClicked);
    connect(info, &QPushButton::clicked, this, &TopPanel::infoClicked);
    connect(profiles, &QPushButton::clicked, this, &TopPanel::profilesClicked);

    // The profile and the filter side by side, the four switches below them.
    auto* fields = new QHBoxLayout;
    fields->setSpacing(14);
    // Both columns have stretch 1 and share the extra width, but neither field shrinks below its
    // own minimum, 216 for the list and 248 for the filter.
    fields->addLayout(labelled(m_profileCount, m_profileList), 1);
    fields->addLayout(labelled(filterCaption, m_filter), 1);
    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(14);
    switches->setVerticalSpacing(3);
    // The switches fill the grid column by column, in the order they were created, so the Tab key
    // goes down the left column first and then down the right one.
    switches->addWidget(m_allowNewer, 0, 0);
    switches->addWidget(m_allowReadOnly, 1, 0);
    switches->addWidget(m_allowFolderDelete, 0, 1);
    switches->addWidget(m_hidden, 1, 1);
    auto* settings = new QVBoxLayout;
    settings->setSpacing(0);
    settings->addLayout(fields);
    settings->addSpacing(14);
    settings->addLayout(switches);
    settings->addStretch();

    // The key to the colours above "Neu einlesen", the three buttons at the right.
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(6);
    buttons->setVerticalSpacing(2);
    // The key spans rows 0 and 1 of the left column, next to "Beenden" and "Info"; that leaves row
    // 2 for "Neu einlesen", level with "Profile".
    buttons->addWidget(legend(this), 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    buttons->addWidget(refresh, 2, 0);
    buttons->addWidget(quit, 0, 1);
    buttons->addWidget(info, 1, 1);
    buttons->addWidget(profiles, 2, 1);
    // Row 3 is empty and takes the spare height, which keeps the buttons together at the top.
    buttons->setRowStretch(3, 1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 10, 6);
    row->setSpacing(0);
    // The settings and the blank stretch after them share spare width equally. The fixed 16 pixels
    // remain when that stretch has shrunk to nothing, so the switches never touch the colour key.
    row->addLayout(settings, 1);
    row->addStretch(1);
    row->addSpacing(16);
    row->addLayout(buttons);
}

// Replaces the whole caption, so the text must contain the word for the profile as well as the
// count.
void TopPanel::setProfileCount(const QString& text) {
    m_profileCount->setText(text);
}

// Only changes what is displayed; the panel sends no signal for it, and setText() works although
// the field is read-only.
void TopPanel::setFilter(const QString& filter) {
    m_filter->setText(filter);
}

bool TopPanel::allowNewer() const {
    return m_allowNewer->isChecked();
}

bool TopPanel::allowReadOnly() const {
    return m_allowReadOnly->isChecked();
}

bool TopPanel::allowFolderDelete() const {
    return m_allowFolderDelete->isChecked();
}

// The state of the switch for hidden files, not to be confused with QWidget::isHidden(). A slot of
// hiddenToggled() already reads the new value here.
bool TopPanel::hidden() const {
    return m_hidden->isChecked();
}
