// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SidePane.h"

#include "session/RowPair.h"
#include "ui/Icons.h"
#include "ui/KeyHint.h"
#include "ui/PairTreeView.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A caption or hint, with the name under which the translation finds it.
struct Text {
    // Becomes the object name of the button or menu action, and is the first half of the
    // translation identifier: "bbt_FindLinks" goes with "bbt_FindLinks.Caption". A caption and its
    // hint carry the same name; imageButton takes it from the caption.
    const char* name;
    // Already translated when lookOf runs, so the translation must be installed before a pane is
    // built; a translator added later does not change it.
    QString text;
};

// What differs between the sides: names, texts, images and keys.
struct SideLook {
    // lookOf fills the fields by position. A new field needs its value at the same place in both
    // lists there, and swapping two neighbours of the same type still compiles.
    const char* box;
    QString boxCaption;
    const char* tree;
    const char* panel;
    const char* count;
    Text find, findHint, copy, copyHint;
    // Differs by side because the copy runs the other way: 5 on the left, 6 on the right.
    // copyFileImage takes the same values for the menu entry.
    int copyImage;
    const char* folderMenu;
    Text expand, collapse, deleteFolder;
    const char* fileMenu;
    Text copyFile, deleteFiles;
    int copyFileImage;
    // Both panes' keys are live in one window at the same time, so the two sides must differ: F3
    // and F6 on the left, the same with Shift on the right. Equal keys would be ambiguous, and Qt
    // would trigger neither.
    QKeySequence findKey, copyKey;
    // The same wording twice, but under two names, since each of the two menus gets an action of
    // its own.
    Text onlyHereInFolders, onlyHereInFiles;
};

// The texts are spelled out per side, so that each keeps its own
// translation identifier.
SideLook lookOf(Side side) {
    if (side == Side::Left)
        return {
            "grb_LinkeSeite",
            QCoreApplication::translate("tovnmain", "Linke Seite", "grb_LinkeSeite.Caption"),
            "trv_Links",
            "pan_UntenLeft",
            "lab_AnzLeft",
            {"bbt_FindLinks",
             QCoreApplication::translate("tovnmain", "suchen", "bbt_FindLinks.Caption")},
            {"bbt_FindLinks",
             QCoreApplication::translate("tovnmain", "... Dateien, die nach rechts kopiert werden",
                                         "bbt_FindLinks.Hint")},
            {"bbt_CopyLeftToRght",
             QCoreApplication::translate("tovnmain", "kopieren", "bbt_CopyLeftToRght.Caption")},
            {"bbt_CopyLeftToRght",
             QCoreApplication::translate("tovnmain", "... aller ausgewählten Dateien nach rechts",
                                         "bbt_CopyLeftToRght.Hint")},
            5,
            "mpuLinksDirs",
            {"mpuLDExpand",
             QCoreApplication::translate("tovnmain", "Ordner öffnen", "mpuLDExpand.Caption")},
            {"mpuLDCollapse",
             QCoreApplication::translate("tovnmain", "Ordner schließen", "mpuLDCollapse.Caption")},
            {"mpuLDDelete",
             QCoreApplication::translate("tovnmain", "Ordner löschen", "mpuLDDelete.Caption")},
            "mpuLinksFiles",
            {"mpuLFCopy", QCoreApplication::translate("tovnmain", "Kopieren", "mpuLFCopy.Caption")},
            {"mpuLFDelete",
             QCoreApplication::translate("tovnmain", "Löschen", "mpuLFDelete.Caption")},
            5,
            QKeySequence(Qt::Key_F3),
            QKeySequence(Qt::Key_F6),
            {"mpuLDNurHier",
             QCoreApplication::translate("tovnmain", "Alles nur links Vorhandene auswählen",
                                         "mpuLDNurHier.Caption")},
            {"mpuLFNurHier",
             QCoreApplication::translate("tovnmain", "Alles nur links Vorhandene auswählen",
                                         "mpuLFNurHier.Caption")}};
    // The mirror of the list above, in the same field order: the hints name the opposite direction
    // and the keys gain Shift.
    return {
        "grb_RechteSeite",
        QCoreApplication::translate("tovnmain", "Rechte Seite", "grb_RechteSeite.Caption"),
        "trv_Rchts",
        "pan_UntenRght",
        "lab_AnzRght",
        {"bbt_FindRchts",
         QCoreApplication::translate("tovnmain", "suchen", "bbt_FindRchts.Caption")},
        {"bbt_FindRchts",
         QCoreApplication::translate("tovnmain", "... Dateien, die nach links kopiert werden",
                                     "bbt_FindRchts.Hint")},
        {"bbt_CopyRghtToLeft",
         QCoreApplication::translate("tovnmain", "kopieren", "bbt_CopyRghtToLeft.Caption")},
        {"bbt_CopyRghtToLeft",
         QCoreApplication::translate("tovnmain", "... aller ausgewählten Dateien nach links",
                                     "bbt_CopyRghtToLeft.Hint")},
        6,
        "mpuRchtsDirs",
        {"mpuRDExpand",
         QCoreApplication::translate("tovnmain", "Ordner öffnen", "mpuRDExpand.Caption")},
        {"mpuRDCollapse",
         QCoreApplication::translate("tovnmain", "Ordner schließen", "mpuRDCollapse.Caption")},
        {"mpuRDDelete",
         QCoreApplication::translate("tovnmain", "Ordner löschen", "mpuRDDelete.Caption")},
        "mpuRchtsFiles",
        {"mpuRFCopy", QCoreApplication::translate("tovnmain", "Kopieren", "mpuRFCopy.Caption")},
        {"mpuRFDelete", QCoreApplication::translate("tovnmain", "Löschen", "mpuRFDelete.Caption")},
        6,
        QKeySequence(Qt::SHIFT | Qt::Key_F3),
        QKeySequence(Qt::SHIFT | Qt::Key_F6),
        {"mpuRDNurHier",
         QCoreApplication::translate("tovnmain", "Alles nur rechts Vorhandene auswählen",
                                     "mpuRDNurHier.Caption")},
        {"mpuRFNurHier",
         QCoreApplication::translate("tovnmain", "Alles nur rechts Vorhandene auswählen",
                                     "mpuRFNurHier.Caption")}};
}

// The parent owns the button. The tooltip set here is the bare hint; giveKey extends it afterwards
// and so has to be called later.
QPushButton* imageButton(QWidget* parent, const Text& caption, const Text& hint, int image) {
    auto* b = new QPushButton(caption.text, parent);
    b->setObjectName(QString::fromLatin1(caption.name));
    b->setToolTip(hint.text);
    b->setIcon(OvnIcons::button(image));
    b->setMinimumSize(106, 30);
    return b;
}

// The key of a button, shown in its hint; a disabled or hidden button ignores it.
void giveKey(QPushButton* button, const QKeySequence& key) {
    auto* action = new QAction(button);
    action->setShortcut(key);
    // Window context lets the key work wherever the focus is in the window, not just on the
    // button.
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut is live only while its action belongs to a widget; being the button's child alone
    // would not be enough.
    button->addAction(action);
    // The key goes through click(), so it takes the same path as the mouse: clicked, then the
    // pane's own signal.
    QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
    button->setToolTip(withKeyHint(button->toolTip(), key));
}

// The menu owns the action; the pointer is returned so that buildMenus can connect it and give it
// a key.
QAction* menuItem(QMenu* menu, const Text& text, int image) {
    QAction* a = menu->addAction(OvnIcons::button(image), text.text);
    a->setObjectName(QString::fromLatin1(text.name));
    return a;
}

QMenu* menu(QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

// buildMenus asks m_tree for its window, so buildBox has to run before it. The widgets become
// children of middle, bottom and the window rather than of the pane, which keeps plain pointers to
// them.
SidePane::SidePane(Side side, QWidget* middle, QWidget* bottom, QObject* parent)
    : QObject(parent), m_side(side) {
    buildBox(middle);
    buildBottom(bottom);
    buildMenus();
}

void SidePane::buildBox(QWidget* middle) {
    const SideLook look = lookOf(m_side);
    // The side's caption stands here until setRootCaption puts another text in its place.
    m_box = new QGroupBox(look.boxCaption, middle);
    m_box->setObjectName(QString::fromLatin1(look.box));
    m_tree = new PairTreeView(m_box);
    m_tree->setObjectName(QString::fromLatin1(look.tree));
    auto* inner = new QVBoxLayout(m_box);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(m_tree);
}

void SidePane::buildBottom(QWidget* bottom) {
    const SideLook look = lookOf(m_side);
    m_bottom = new QWidget(bottom);
    m_bottom->setObjectName(QString::fromLatin1(look.panel));
    m_count = new QLabel(m_bottom);
    m_count->setObjectName(QString::fromLatin1(look.count));
    // Its text never widens the window: the pane's width is half of it.
    m_count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_find = imageButton(m_bottom, look.find, look.findHint, OvnIcons::Find);
    m_copy = imageButton(m_bottom, look.copy, look.copyHint, look.copyImage);
    // After imageButton, because the key is added to the hint that is already set.
    giveKey(m_find, look.findKey);
    giveKey(m_copy, look.copyKey);

    // Mirrored: "suchen" on the outer side, the count towards the middle.
    const bool left = m_side == Side::Left;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Reading outwards from the middle, both sides run copy, then find. On the left that gives
    // find, copy, stretch; on the right stretch, copy, find.
    if (left) {
        buttons->addWidget(m_find);
        buttons->addWidget(m_copy);
        buttons->addStretch();
    } else {
        buttons->addStretch();
        buttons->addWidget(m_copy);
        buttons->addWidget(m_find);
    }
    // The label fills the whole width, so it is the alignment that moves the text to the inner
    // edge: right on the left pane, left on the right pane.
    m_count->setAlignment((left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    auto* column = new QVBoxLayout(m_bottom);
    // The order is left, top, right, bottom: 6, 6, 8, 8 for the left pane and 10, 6, 10, 8 for the
    // right one.
    column->setContentsMargins(left ? 6 : 10, 6, left ? 8 : 10, 8);
    column->setSpacing(4);
    column->addWidget(m_count);
    column->addLayout(buttons);
    // bottom must already have a layout, as layout() returns null without one. The panes appear in
    // the order in which they are constructed.
    bottom->layout()->addWidget(m_bottom);
    connect(m_find, &QPushButton::clicked, this, &SidePane::findClicked);
    connect(m_copy, &QPushButton::clicked, this, &SidePane::copyClicked);
}

void SidePane::buildMenus() {
    const SideLook look = lookOf(m_side);
    // The top-level ancestor at this moment becomes the parent of both menus and deletes them with
    // itself.
    QWidget* owner = m_tree->window();
    m_folderMenu = menu(owner, look.folderMenu);
    QAction* expand = menuItem(m_folderMenu, look.expand, 12);
    QAction* collapse = menuItem(m_folderMenu, look.collapse, 13);
    QAction* deleteFolder = menuItem(m_folderMenu, look.deleteFolder, 14);
    m_fileMenu = menu(owner, look.fileMenu);
    QAction* copy = menuItem(m_fileMenu, look.copyFile, look.copyFileImage);
    QAction* deleteFiles = menuItem(m_fileMenu, look.deleteFiles, 16);
    // What a mirror would remove, for the trash command above.
    for (QMenu* m : {m_folderMenu, m_fileMenu}) {
        m->addSeparator();
        // Both menus get this entry under different names, yet both raise the same signal, which
        // does not say which menu was used.
        QAction* onlyHere =
            menuItem(m, m == m_folderMenu ? look.onlyHereInFolders : look.onlyHereInFiles, 4);
        connect(onlyHere, &QAction::triggered, this, &SidePane::selectOneSideOnlyClicked);
    }
    // The keys that do the same in the tree, shown in the menus; the tree
    // handles them itself. The arrow keys are shown as the arrows: their
    // names ("Rechts", "Links") would read as the tree's sides.
    for (const auto& [action, key] : {std::pair{expand, QKeySequence(QChar(u'→').unicode())},
                                      std::pair{collapse, QKeySequence(QChar(u'←').unicode())},
                                      std::pair{deleteFiles, QKeySequence(Qt::Key_Delete)}}) {
        action->setShortcut(key);
        // The widget context ties the key to the menu, so the action does not take the key away
        // from the tree.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Some platforms leave shortcuts out of context menus; without this the keys could stay
        // unseen there, and showing them is their purpose.
        action->setShortcutVisibleInContextMenu(true);
    }
    // Not connected signal to signal: triggered carries its own bool, the checked state, which is
    // false for these plain actions. Passed on, it would turn "expand" into "collapse".
    connect(expand, &QAction::triggered, this, [this] { emit expandClicked(true); });
    connect(collapse, &QAction::triggered, this, [this] { emit expandClicked(false); });
    connect(deleteFolder, &QAction::triggered, this, &SidePane::deleteFolderClicked);
    // The same signal as the copy button's, so the receiver handles both in one place.
    connect(copy, &QAction::triggered, this, &SidePane::copyClicked);
    connect(deleteFiles, &QAction::triggered, this, &SidePane::deleteFilesClicked);
    // From here on m_menu is set, which is why popUpMenu can use it without a check.
    m_menu = m_folderMenu;
}

void SidePane::setRootCaption(const QString& root) {
    m_box->setTitle(root);
}

void SidePane::setCountText(const QString& text) {
    m_count->setText(text);
}

void SidePane::setCopyEnabled(bool enabled) {
    // Reaches the button and, through click(), its key. The copy entry of the file menu is a
    // separate action with its own enabled state.
    m_copy->setEnabled(enabled);
}

void SidePane::setMenuFor(bool folder) {
    // Just chooses; nothing is shown until popUpMenu, so this has to be called first when the kind
    // of row has changed.
    m_menu = folder ? m_folderMenu : m_fileMenu;
}

void SidePane::popUpMenu(const QPoint& viewportPos) {
    // The point counts from the viewport, below the header; mapping it from the tree itself would
    // shift the menu. popup() returns at once, and the choice arrives later through the signals.
    m_menu->popup(m_tree->viewport()->mapToGlobal(viewportPos));
}
