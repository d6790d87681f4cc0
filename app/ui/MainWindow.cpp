/*
 * Builds the main window for comparing two folders, restores its last place and starts the first
 * comparison. The constructor creates the shared objects, the panels and the trees, then reads the
 * window state. Loading the profiles waits for the first show, which fills the profile box and
 * runs the same handler as a choice by the user. Closing writes position, size and profile number
 * back through the same state object. Options and Profiles are not members but are used
 * throughout, so they are created before the panels and deleted in the destructor.
 */
#include "app/ui/MainWindow.h"

#include "app/RowPairTree.h"
#include "app/SideScanner.h"
#include "app/ui/PairTreeView.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/VisibleBounds.h"
#include "app/ui/WindowStateFile.h"
#include "catalogue/Catalogue.h"
#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/ui/DesignLayout.h"
#include "options/ui/Icons.h"
#include "options/ui/ProgramInfoDialog.h"
#include "profiles/ProfileStore.h"
#include "profiles/ui/ProfileDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The parent owns the new button; the caller still has to place it and connect it.
QPushButton* imageButton(QWidget* parent, const char* name, const QString& text,
                         const QString& hint, int imageIndex) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(OvnIcons::button(imageIndex));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A function and not a constant, so the text is translated when it is needed and not before a
// translator is installed.
QString rsWindowStateErr() {
    return QCoreApplication::translate(
        "ovnmainfrm", "Fehler beim Speichern des Fensterzustands:", "rswindowstateerr");
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

// The channel may be null, in which case FormShow does not listen for messages. The window does
// not delete it.
MainWindow::MainWindow(SingleInstance* channel, QWidget* parent)
    : QWidget(parent), m_channel(channel) {
    setObjectName(QStringLiteral("ovnMain"));
    FormCreate();
    // The profile dialog reads the profile file's path, which FormCreate set.
    dlgProgramInfo = new ProgramInfoDialog(this);
    dlgProfile = new ProfileDialog(this);
}

// The shared objects go here, before the QWidget destructor deletes the child widgets. A child's
// destructor must therefore not use them.
MainWindow::~MainWindow() {
    FormDestroy();
}

// The order matters: Options and Profiles first, then the panels with their widgets, then the
// catalogues and the trees. The stored bounds come after that, when the file name is known.
void MainWindow::FormCreate() {
    // These are the defaults. restoreBounds starts from them and keeps whichever part the state
    // file does not supply.
    move(50, 50);
    resize(1010, 627);

    Options = new ProgramOptions;
    Profiles = new ProfileStore;

    buildTopPanel();
    buildClientPanel();
    buildBottomPanel();
    CollLinks = new Catalogue;
    CollRchts = new Catalogue;
    setupTrees();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pan_Oben);
    // Only the middle takes spare height. At the default 627 pixels the panels above and below use
    // 128 and 66, which leaves 433 for the trees.
    column->addWidget(pan_Client, 1);
    column->addWidget(pan_Unten);

    // Without a settings folder (its failure has been shown) neither file is
    // read or written: not in the root, not anywhere else.
    QString dir = GetKonfigDir();
    // An empty folder must stay empty: adding a separator would turn it into the root.
    if (!dir.isEmpty() && !dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    // Without a folder this gives an empty name. The bare file name would be resolved against the
    // current directory instead.
    auto settingsFile = [&dir](const QString& name) { return dir.isEmpty() ? dir : dir + name; };
    m_xmlMainForm = std::make_unique<WindowStateFile>(
        settingsFile(ProgramOptions::ProgKonfigName()), QStringLiteral("MainForm"));
    // Must come before restoreBounds. FormShow later takes the profile number from the same
    // object.
    m_xmlMainForm->read();
    restoreBounds();

    // Only the path is set here; the profiles are loaded in FormShow.
    Profiles->setProfilDatei(settingsFile(ProgramOptions::ProfilDatei()));
    setWindowTitle(ProgramOptions::ProgShrtName());

    Options->setAnzDatLeft(0);
    Options->setAnzDatRght(0);
    Options->setCountLeft(0);
    Options->setCountRght(0);
    EnableCopyButtons(false);
    ShowSelCounts(0);
}

// Position and size are restored separately, each only if both of its numbers can be read. With
// Left 120, Top 80 and an unreadable Width, the window moves to (120, 80) and keeps its default
// size. A width or height of zero or less counts as unreadable.
void MainWindow::restoreBounds() {
    bool okL = false, okT = false, okW = false, okH = false;
    const int l = m_xmlMainForm->value(QStringLiteral("Left")).toInt(&okL);
    const int t = m_xmlMainForm->value(QStringLiteral("Top")).toInt(&okT);
    const int w = m_xmlMainForm->value(QStringLiteral("Width")).toInt(&okW);
    const int h = m_xmlMainForm->value(QStringLiteral("Height")).toInt(&okH);
    // With neither pair usable the defaults stay untouched and are not fitted to the screens.
    if (!(okL && okT) && !(okW && okH && w > 0 && h > 0))
        return;
    QRect bounds(pos(), size());
    // moveTopLeft keeps the size, whereas setTopLeft would move one corner and stretch the
    // rectangle.
    if (okL && okT)
        bounds.moveTopLeft(QPoint(l, t));
    if (okW && okH && w > 0 && h > 0)
        bounds.setSize(QSize(w, h));
    // The screen it was on may be gone: bring it back where it can be seen.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    bounds = visibleBounds(bounds, screens);
    move(bounds.topLeft());
    resize(bounds.size());
}

// The rectangles are written for a panel of 788 by 128 pixels, the design size given to the
// layout. A widget placed without anchors takes the layout's default.
void MainWindow::buildTopPanel() {
    pan_Oben = new QWidget(this);
    pan_Oben->setObjectName(QStringLiteral("pan_Oben"));
    pan_Oben->setFixedHeight(128);
    auto* design = new DesignLayout(pan_Oben, QSize(788, 128));
    using A = DesignLayout::Anchor;

    lab_Profile = label(pan_Oben, "lab_Profile",
                        QCoreApplication::translate("tovnmain", "Profil", "lab_Profile.Caption"));
    design->place(lab_Profile, {16, 10, 100, 15});

    cmb_SelectProfil = new QComboBox(pan_Oben);
    cmb_SelectProfil->setObjectName(QStringLiteral("cmb_SelectProfil"));
    cmb_SelectProfil->setEditable(false);
    cmb_SelectProfil->setMaxVisibleItems(16);
    cmb_SelectProfil->setToolTip(QCoreApplication::translate("tovnmain", "Auswählen eines Profils",
                                                             "cmb_SelectProfil.Hint"));
    design->place(cmb_SelectProfil, {16, 32, 216, 23});
    // activated() comes from the user only; choices made in code stay silent.
    connect(cmb_SelectProfil, &QComboBox::activated, this, &MainWindow::cmb_SelectProfilChange);

    lab_Filter =
        label(pan_Oben, "lab_Filter",
              QCoreApplication::translate("tovnmain", "Datei-Filter", "lab_Filter.Caption"));
    design->place(lab_Filter, {246, 10, 100, 15});

    // Read-only because the filter belongs to the profile and is only shown here. As a regular
    // expression the initial text matches every name.
    edi_DatFilt = new QLineEdit(QStringLiteral(".*"), pan_Oben);
    edi_DatFilt->setObjectName(QStringLiteral("edi_DatFilt"));
    edi_DatFilt->setReadOnly(true);
    design->place(edi_DatFilt, {246, 32, 248, 23});

    cb_AllowNewerFiles =
        checkBox(pan_Oben, "cb_AllowNewerFiles",
                 QCoreApplication::translate("tovnmain", "neuere Dateien mit älteren überschreiben",
                                             "cb_AllowNewerFiles.Caption"));
    design->place(cb_AllowNewerFiles, {16, 72, 290, 19});
    cb_AllowOverwriteWP =
        checkBox(pan_Oben, "cb_AllowOverwriteWP",
                 QCoreApplication::translate("tovnmain", "schreibgeschützte Dateien überschreiben",
                                             "cb_AllowOverwriteWP.Caption"));
    design->place(cb_AllowOverwriteWP, {16, 94, 290, 19});
    cb_AllowDeleteDir =
        checkBox(pan_Oben, "cb_AllowDeleteDir",
                 QCoreApplication::translate("tovnmain", "löschen von Ordnern erlauben",
                                             "cb_AllowDeleteDir.Caption"));
    design->place(cb_AllowDeleteDir, {320, 72, 210, 19});
    cb_AllowHidden = checkBox(pan_Oben, "cb_AllowHidden",
                              QCoreApplication::translate("tovnmain", "versteckte Dateien suchen",
                                                          "cb_AllowHidden.Caption"));
    design->place(cb_AllowHidden, {320, 94, 210, 19});
    // Options is not a member, so these four handlers capture nothing. toggled() also fires for
    // changes made in code, so the option follows its box in either case.
    connect(cb_AllowNewerFiles, &QCheckBox::toggled, this,
            [](bool on) { Options->setAllowNewerFiles(on); });
    connect(cb_AllowOverwriteWP, &QCheckBox::toggled, this,
            [](bool on) { Options->setAllowOverwriteWP(on); });
    connect(cb_AllowDeleteDir, &QCheckBox::toggled, this,
            [](bool on) { Options->setAllowDelDir(on); });
    connect(cb_AllowHidden, &QCheckBox::toggled, this,
            [](bool on) { Options->setAllowHidden(on); });

    bbt_Refresh =
        imageButton(pan_Oben, "bbt_Refresh",
                    QCoreApplication::translate("tovnmain", "Neu einlesen", "bbt_Refresh.Caption"),
                    QCoreApplication::translate("tovnmain", "... der Ordner auf beiden Seiten",
                                                "bbt_Refresh.Hint"),
                    3);
    design->place(bbt_Refresh, {544, 74, 130, 30}, A::Top | A::Right);
    bbt_Beenden = imageButton(
        pan_Oben, "bbt_Beenden",
        QCoreApplication::translate("tovnmain", "Beenden", "bbt_Beenden.Caption"),
        QCoreApplication::translate("tovnmain", "... des Programmes", "bbt_Beenden.Hint"), 0);
    // Anchored to the right, the button keeps its distance from that edge: 788 - (680 + 98) = 10
    // pixels, however wide the panel gets.
    design->place(bbt_Beenden, {680, 10, 98, 30}, A::Top | A::Right);
    bbt_Ueber = imageButton(
        pan_Oben, "bbt_Ueber", QCoreApplication::translate("tovnmain", "Info", "bbt_Ueber.Caption"),
        QCoreApplication::translate("tovnmain", "... über das Programm", "bbt_Ueber.Hint"), 1);
    design->place(bbt_Ueber, {680, 42, 98, 30}, A::Top | A::Right);
    bbt_Profile =
        imageButton(pan_Oben, "bbt_Profile",
                    QCoreApplication::translate("tovnmain", "Profile", "bbt_Profile.Caption"),
                    QCoreApplication::translate("tovnmain", "... erstellen, ändern oder löschen",
                                                "bbt_Profile.Hint"),
                    2);
    design->place(bbt_Profile, {680, 74, 98, 30}, A::Top | A::Right);
    connect(bbt_Refresh, &QPushButton::clicked, this, &MainWindow::bbt_RefreshClick);
    connect(bbt_Beenden, &QPushButton::clicked, this, &MainWindow::bbt_BeendenClick);
    connect(bbt_Ueber, &QPushButton::clicked, this, &MainWindow::bbt_UeberClick);
    connect(bbt_Profile, &QPushButton::clicked, this, &MainWindow::bbt_ProfileClick);
}

void MainWindow::buildClientPanel() {
    pan_Client = new QWidget(this);
    pan_Client->setObjectName(QStringLiteral("pan_Client"));
    auto* row = new QHBoxLayout(pan_Client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The box and tree pointers are taken by reference, so each call fills in the members of its
    // side. The tree is a child of its box and is deleted with it.
    auto side = [this, row](QGroupBox*& box, PairTreeView*& tree, const char* boxName,
                            const char* treeName, const QString& caption) {
        box = new QGroupBox(caption, pan_Client);
        box->setObjectName(QString::fromLatin1(boxName));
        tree = new PairTreeView(box);
        tree->setObjectName(QString::fromLatin1(treeName));
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(2, 2, 2, 2);
        inner->addWidget(tree);
        row->addWidget(box);
    };
    side(grb_LinkeSeite, trv_Links, "grb_LinkeSeite", "trv_Links",
         QCoreApplication::translate("tovnmain", "Linke Seite", "grb_LinkeSeite.Caption"));
    side(grb_RechteSeite, trv_Rchts, "grb_RechteSeite", "trv_Rchts",
         QCoreApplication::translate("tovnmain", "Rechte Seite", "grb_RechteSeite.Caption"));
    // Index 1 is the right box. It takes the width left over, since FormResize fixes the width of
    // the left one.
    row->setStretch(1, 1);
}

void MainWindow::buildBottomPanel() {
    pan_Unten = new QWidget(this);
    pan_Unten->setObjectName(QStringLiteral("pan_Unten"));
    pan_Unten->setFixedHeight(66);
    auto* row = new QHBoxLayout(pan_Unten);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    using A = DesignLayout::Anchor;

    pan_UntenLeft = new QWidget(pan_Unten);
    pan_UntenLeft->setObjectName(QStringLiteral("pan_UntenLeft"));
    auto* left = new DesignLayout(pan_UntenLeft, QSize(394, 66));
    lab_AnzLeft = label(pan_UntenLeft, "lab_AnzLeft", QString());
    // Right-aligned so that the text ends near the middle of the window, opposite the right side's
    // label.
    lab_AnzLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->place(lab_AnzLeft, {108, 8, 278, 15}, A::Top | A::Right);
    bbt_FindLinks = imageButton(
        pan_UntenLeft, "bbt_FindLinks",
        QCoreApplication::translate("tovnmain", "suchen", "bbt_FindLinks.Caption"),
        QCoreApplication::translate("tovnmain", "... Dateien, die nach rechts kopiert werden",
                                    "bbt_FindLinks.Hint"),
        4);
    left->place(bbt_FindLinks, {6, 28, 106, 30}, A::Left | A::Bottom);
    bbt_CopyLeftToRght = imageButton(
        pan_UntenLeft, "bbt_CopyLeftToRght",
        QCoreApplication::translate("tovnmain", "kopieren", "bbt_CopyLeftToRght.Caption"),
        QCoreApplication::translate("tovnmain", "... aller ausgewählten Dateien nach rechts",
                                    "bbt_CopyLeftToRght.Hint"),
        5);
    left->place(bbt_CopyLeftToRght, {118, 28, 106, 30}, A::Left | A::Bottom);

    pan_UntenRght = new QWidget(pan_Unten);
    pan_UntenRght->setObjectName(QStringLiteral("pan_UntenRght"));
    auto* right = new DesignLayout(pan_UntenRght, QSize(394, 66));
    lab_AnzRght = label(pan_UntenRght, "lab_AnzRght", QString());
    right->place(lab_AnzRght, {10, 8, 278, 15});
    bbt_CopyRghtToLeft = imageButton(
        pan_UntenRght, "bbt_CopyRghtToLeft",
        QCoreApplication::translate("tovnmain", "kopieren", "bbt_CopyRghtToLeft.Caption"),
        QCoreApplication::translate("tovnmain", "... aller ausgewählten Dateien nach links",
                                    "bbt_CopyRghtToLeft.Hint"),
        6);
    right->place(bbt_CopyRghtToLeft, {166, 28, 106, 30}, A::Right | A::Bottom);
    bbt_FindRchts = imageButton(
        pan_UntenRght, "bbt_FindRchts",
        QCoreApplication::translate("tovnmain", "suchen", "bbt_FindRchts.Caption"),
        QCoreApplication::translate("tovnmain", "... Dateien, die nach links kopiert werden",
                                    "bbt_FindRchts.Hint"),
        4);
    right->place(bbt_FindRchts, {278, 28, 106, 30}, A::Right | A::Bottom);
    connect(bbt_FindLinks, &QPushButton::clicked, this, &MainWindow::bbt_FindLinksClick);
    connect(bbt_FindRchts, &QPushButton::clicked, this, &MainWindow::bbt_FindRchtsClick);

    row->addWidget(pan_UntenLeft);
    // The right part takes what the fixed left part leaves, as the boxes above do, so both rows
    // divide at the same place.
    row->addWidget(pan_UntenRght, 1);
}

// Returns the settings folder without a closing separator of its own, creating it if needed. An
// empty result means failure, which the guard has already handled; FormCreate then uses no
// settings files.
QString MainWindow::GetKonfigDir() {
    QString result;
    ErrorGuard([&] {
#ifdef Q_OS_WIN
        QString s = QDir::toNativeSeparators(
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/');
        // A position counted from 1, with 0 for not found. In "C:\Users\me\AppData\Local\App\" the
        // text starts at index 20, so p is 21.
        const qsizetype p = s.indexOf(QStringLiteral("Local")) + 1;
        // Cutting to p - 2 = 19 characters also drops the separator before "Local", leaving
        // "C:\Users\me\AppData". The appended folder must therefore begin with a separator.
        if (p > 0)
            s = s.left(p - 2) + ProgramOptions::ProgKonfigDir();
#else
        // The per-user configuration folder; the Windows "Local" to "Roaming"
        // rewrite has no meaning here and would put backslashes into the path.
        QString s = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/") + ProgramOptions::ProgShrtName();
#endif
        // mkpath also creates missing parent folders. The exception ends in the guard, so result
        // keeps its empty value; it is set only once the folder exists.
        if (!QDir(s).exists() && !QDir().mkpath(s))
            throw OvnError(ProgramOptions::ErrCfgLoading());
        result = s;
    });
    return result;
}

// Show events recur, for example after the window was hidden. The flag is set before FormShow
// because an error dialog in there runs its own event loop, and another show event during it must
// not start the profiles a second time.
void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow() {
    if (m_channel) {
        // Connected before listening starts, so a message that arrives at once finds its receiver.
        connect(m_channel, &SingleInstance::messageReceived, this, &MainWindow::OVNServerMessage,
                Qt::UniqueConnection);
        m_channel->listen();
    }
    bool ok = false;
    const int stored = m_xmlMainForm->value(QStringLiteral("aktuellesProfil")).toInt(&ok);
    // A missing or unreadable number selects the first profile.
    Options->setAktProfil(ok ? stored : 0);

    // A failed load is handled by the guard and the loaded flag is not set. The method still goes
    // on, with whatever ProfArr then holds.
    ErrorGuard([] { Profiles->setProfilIsLoaded(Profiles->load()); },
               ProfileStore::ProfilErrLoad());

    const int n = FillProfilCombo();
    if (n <= 0) {
        cmb_SelectProfil->setCurrentIndex(-1);
        Options->setAktProfil(-1);
    } else {
        cmb_SelectProfil->setMaxVisibleItems(n);
        const int pos = Options->aktProfil();
        // A stored number past the end, such as 7 with five profiles, selects nothing.
        cmb_SelectProfil->setCurrentIndex(pos >= 0 && pos < n ? pos : -1);
    }
    // Setting the index in code does not emit activated(), so the handler has to be called
    // directly.
    cmb_SelectProfilChange();
}

// Returns the number of profiles. If there are none it shows an error and returns 0, leaving the
// box empty and the label unchanged; callers then set the active profile to -1.
int MainWindow::FillProfilCombo() {
    cmb_SelectProfil->clear();
    const int n = int(ProfArr.size());
    if (n == 0) {
        Options->ShowError(ProfileStore::ProfNotExists());
        return 0;
    }
    QStringList names;
    names.reserve(n);
    for (const Profile& p : std::as_const(ProfArr))
        names.append(p.name);
    cmb_SelectProfil->addItems(names);
    // The plural text is used from two profiles up: 1 gives "1 Profil", 3 gives "3 Profile".
    const QString fmt = n > 1 ? QCoreApplication::translate("ovnmainfrm", "%d Profile", "rsprofile")
                              : QCoreApplication::translate("ovnmainfrm", "%d Profil", "rsprofil");
    lab_Profile->setText(PascalFormat(fmt, {QString::number(n)}));
    return n;
}

void MainWindow::bbt_BeendenClick() {
    close();
}

void MainWindow::bbt_UeberClick() {
    dlgProgramInfo->exec();
}

// A cancelled dialog changes nothing here. After an accepted one the list may be shorter, so the
// active number is checked again. The profile is reloaded even if its number is the same, because
// its folders or filter may have been edited.
void MainWindow::bbt_ProfileClick() {
    if (dlgProfile->exec() != QDialog::Accepted)
        return;
    const int n = FillProfilCombo();
    if (n > 0) {
        cmb_SelectProfil->setMaxVisibleItems(n);
        const int pos = Options->aktProfil();
        cmb_SelectProfil->setCurrentIndex(pos >= 0 && pos < n ? pos : -1);
    } else {
        cmb_SelectProfil->setCurrentIndex(-1);
        Options->setAktProfil(-1);
    }
    cmb_SelectProfilChange();
}

// Brings the window forward when the channel reports a message. raise() and activateWindow() do
// not restore a minimized window, so that is done first.
void MainWindow::OVNServerMessage() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

// FormCreate calls resize() before the panels exist. That is harmless only because Qt holds back
// the resize event of a hidden window until it is shown.
void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

// The left box and the left part of the bottom panel get the same width, so the buttons stay below
// their tree. The frame counts too: a frame 1026 pixels wide gives 513.
void MainWindow::FormResize() {
    const int w = frameGeometry().width() / 2;
    grb_LinkeSeite->setFixedWidth(w);
    pan_UntenLeft->setFixedWidth(w);
}

// The state is saved before the base class accepts the event. The exit button comes through here
// as well, by way of close().
void MainWindow::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void MainWindow::FormClose() {
    writeWindowState();
}

void MainWindow::writeWindowState() {
    // A maximized or minimized window is stored with the bounds it returns to, not with those it
    // has on screen now.
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    // move() sets the corner of the frame, while resize() sets the size without it, so pos() goes
    // with the size from geometry(). Storing geometry's corner instead would shift the window at
    // every start: with a 30-pixel title bar, a top of 50 would come back as 80.
    const QPoint origin = isMaximized() || isMinimized() ? bounds.topLeft() : pos();
    m_xmlMainForm->setValue(QStringLiteral("Left"), QString::number(origin.x()));
    m_xmlMainForm->setValue(QStringLiteral("Top"), QString::number(origin.y()));
    m_xmlMainForm->setValue(QStringLiteral("Width"), QString::number(bounds.width()));
    m_xmlMainForm->setValue(QStringLiteral("Height"), QString::number(bounds.height()));
    m_xmlMainForm->setValue(QStringLiteral("aktuellesProfil"),
                            QString::number(Options->aktProfil()));
    // A failed write is handled by the guard and does not keep the window from closing.
    ErrorGuard([this] { m_xmlMainForm->write(); }, rsWindowStateErr());
}

// The catalogues go first and Options last, as it was created first. The pointers are cleared so
// that none is left pointing at freed memory, and a second call would delete nothing.
void MainWindow::FormDestroy() {
    delete CollLinks;
    CollLinks = nullptr;
    delete CollRchts;
    CollRchts = nullptr;
    delete Profiles;
    Profiles = nullptr;
    delete Options;
    Options = nullptr;
}
