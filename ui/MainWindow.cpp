// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/SettingsFolder.h"
#include "profiles/ProfileStore.h"
#include "session/ComparisonSession.h"
#include "ui/BusyPanel.h"
#include "ui/BusyState.h"
#include "ui/DesignLayout.h"
#include "ui/Icons.h"
#include "ui/KeyHint.h"
#include "ui/PairTreeView.h"
#include "ui/ProfileDialog.h"
#include "ui/ProgramInfoDialog.h"
#include "ui/RowColors.h"
#include "ui/SidePane.h"
#include "ui/SideTreeModel.h"
#include "ui/SingleInstance.h"
#include "ui/VisibleBounds.h"
#include "ui/WindowStateFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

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

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QWidget* panel(QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

// The key to the colours of the file rows, where a new user sees it.
QWidget* buildLegend(QWidget* parent) {
    QWidget* legend = panel(parent, "pan_Legende");
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const struct {
        const char* name;
        EntryColor color;
        QString text;
    } keys[] = {
        {"lab_LegendeBlau", EntryColor::Orphan,
         QCoreApplication::translate("tovnmain", "blau: nur hier", "lab_LegendeBlau")},
        {"lab_LegendeGruen", EntryColor::Newer,
         QCoreApplication::translate("tovnmain", "grün: neuer", "lab_LegendeGruen")},
        {"lab_LegendeRot", EntryColor::Older,
         QCoreApplication::translate("tovnmain", "rot: älter", "lab_LegendeRot")},
        {"lab_LegendeGrau", EntryColor::Placeholder,
         QCoreApplication::translate("tovnmain", "grau: fehlt hier", "lab_LegendeGrau")},
    };
    for (const auto& key : keys) {
        QLabel* line = label(legend, key.name, key.text);
        QPalette colours = line->palette();
        colours.setColor(QPalette::WindowText, rowColor(key.color));
        line->setPalette(colours);
        lines->addWidget(line);
    }
    legend->setToolTip(QCoreApplication::translate(
        "tovnmain",
        "blau: nur auf dieser Seite, grün: neuer als das Gegenstück, rot: älter als das "
        "Gegenstück, grau: fehlt auf dieser Seite. „suchen“ wählt die blauen und grünen Dateien.",
        "pan_Legende.Hint"));
    return legend;
}

QString windowStateError() {
    return QCoreApplication::translate(
        "ovnmainfrm", "Fehler beim Speichern des Fensterzustands:", "rswindowstateerr");
}

} // namespace

MainWindow::MainWindow(SingleInstance* channel, QWidget* parent)
    : QWidget(parent), m_channel(channel) {
    setObjectName(QStringLiteral("ovnMain"));
    move(50, 50);
    resize(1010, 627);

    m_profiles = new ProfileStore(this);
    m_session = new ComparisonSession(this);

    buildTopPanel();
    buildMiddleAndBottom();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_top);
    column->addWidget(m_middle, 1);
    column->addWidget(m_bottom);
    // In the bottom panel's place while the disk is read.
    m_busyPanel = new BusyPanel(this);
    m_busyPanel->setFixedHeight(m_bottom->minimumHeight());
    column->addWidget(m_busyPanel);
    m_busy = new BusyState(m_top, m_bottom, m_busyPanel,
                           {{m_panes[Side::Left]->tree(), m_panes[Side::Right]->tree()}}, this);
    connect(m_busy, &BusyState::closeWhenIdle, this, &QWidget::close, Qt::QueuedConnection);
    m_session->setWhileReading([this] { m_busy->readingGoesOn(); });

    // Without a settings folder (its failure has been shown) neither file is
    // read or written: not in the root, not anywhere else.
    const QString dir = settingsFolder();
    auto settingsFile = [&dir](const QString& name) { return SettingsFolder::file(dir, name); };
    m_state = std::make_unique<WindowStateFile>(settingsFile(ProgramOptions::ProgKonfigName()),
                                                QStringLiteral("MainForm"));
    m_state->read();
    restoreBounds();

    m_profiles->setFileName(settingsFile(ProgramOptions::ProfilDatei()));
    setWindowTitle(ProgramOptions::ProgShrtName());
    setCopyEnabled(false);
    showCounts(0);

    m_programInfo = new ProgramInfoDialog(this);
    m_profileDialog = new ProfileDialog(*m_profiles, this);
}

MainWindow::~MainWindow() {
    // The dialogs go first: the profile dialog shows the store's list.
    delete m_profileDialog;
    delete m_programInfo;
}

void MainWindow::setBusyTimes(int showReadingAfterMs, int searchLooksEveryMs) {
    m_busy->setTimes(showReadingAfterMs, searchLooksEveryMs);
}

void MainWindow::restoreBounds() {
    bool okL = false, okT = false, okW = false, okH = false;
    const int l = m_state->value(QStringLiteral("Left")).toInt(&okL);
    const int t = m_state->value(QStringLiteral("Top")).toInt(&okT);
    const int w = m_state->value(QStringLiteral("Width")).toInt(&okW);
    const int h = m_state->value(QStringLiteral("Height")).toInt(&okH);
    if (!(okL && okT) && !(okW && okH && w > 0 && h > 0))
        return;
    QRect bounds(pos(), size());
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

void MainWindow::buildTopPanel() {
    m_top = panel(this, "pan_Oben");
    m_top->setFixedHeight(128);
    auto* design = new DesignLayout(m_top, QSize(788, 128));
    using A = DesignLayout::Anchor;

    m_profileCount =
        label(m_top, "lab_Profile",
              QCoreApplication::translate("tovnmain", "Profil", "lab_Profile.Caption"));
    design->place(m_profileCount, {16, 10, 100, 15});

    m_profileList = new QComboBox(m_top);
    m_profileList->setObjectName(QStringLiteral("cmb_SelectProfil"));
    m_profileList->setEditable(false);
    m_profileList->setModel(m_profiles->nameModel());
    m_profileList->setMaxVisibleItems(16);
    m_profileList->setToolTip(QCoreApplication::translate("tovnmain", "Auswählen eines Profils",
                                                          "cmb_SelectProfil.Hint"));
    design->place(m_profileList, {16, 32, 216, 23});
    // activated() comes from the user only; choices made in code stay silent.
    connect(m_profileList, &QComboBox::activated, this, &MainWindow::chooseProfile);

    design->place(
        label(m_top, "lab_Filter",
              QCoreApplication::translate("tovnmain", "Datei-Filter", "lab_Filter.Caption")),
        {246, 10, 100, 15});
    m_filter = new QLineEdit(QStringLiteral(".*"), m_top);
    m_filter->setObjectName(QStringLiteral("edi_DatFilt"));
    m_filter->setReadOnly(true);
    design->place(m_filter, {246, 32, 248, 23});

    m_allowNewer =
        checkBox(m_top, "cb_AllowNewerFiles",
                 QCoreApplication::translate("tovnmain", "neuere Dateien mit älteren überschreiben",
                                             "cb_AllowNewerFiles.Caption"));
    design->place(m_allowNewer, {16, 72, 290, 19});
    m_allowReadOnly =
        checkBox(m_top, "cb_AllowOverwriteWP",
                 QCoreApplication::translate("tovnmain", "schreibgeschützte Dateien überschreiben",
                                             "cb_AllowOverwriteWP.Caption"));
    design->place(m_allowReadOnly, {16, 94, 290, 19});
    m_allowFolderDelete =
        checkBox(m_top, "cb_AllowDeleteDir",
                 QCoreApplication::translate("tovnmain", "löschen von Ordnern erlauben",
                                             "cb_AllowDeleteDir.Caption"));
    design->place(m_allowFolderDelete, {320, 72, 210, 19});
    m_hidden = checkBox(m_top, "cb_AllowHidden",
                        QCoreApplication::translate("tovnmain", "versteckte Dateien suchen",
                                                    "cb_AllowHidden.Caption"));
    design->place(m_hidden, {320, 94, 210, 19});
    design->place(buildLegend(m_top), {540, 6, 138, 64});
    // Takes effect at the next folder opening or search, not only at the next load.
    connect(m_hidden, &QCheckBox::toggled, m_session, &ComparisonSession::setHidden);

    QPushButton* refresh =
        imageButton(m_top, "bbt_Refresh",
                    QCoreApplication::translate("tovnmain", "Neu einlesen", "bbt_Refresh.Caption"),
                    QCoreApplication::translate("tovnmain", "... der Ordner auf beiden Seiten",
                                                "bbt_Refresh.Hint"),
                    3);
    design->place(refresh, {544, 74, 130, 30}, A::Top | A::Right);
    QPushButton* quit = imageButton(
        m_top, "bbt_Beenden",
        QCoreApplication::translate("tovnmain", "Beenden", "bbt_Beenden.Caption"),
        QCoreApplication::translate("tovnmain", "... des Programmes", "bbt_Beenden.Hint"), 0);
    design->place(quit, {680, 10, 98, 30}, A::Top | A::Right);
    QPushButton* info = imageButton(
        m_top, "bbt_Ueber", QCoreApplication::translate("tovnmain", "Info", "bbt_Ueber.Caption"),
        QCoreApplication::translate("tovnmain", "... über das Programm", "bbt_Ueber.Hint"), 1);
    design->place(info, {680, 42, 98, 30}, A::Top | A::Right);
    QPushButton* profiles =
        imageButton(m_top, "bbt_Profile",
                    QCoreApplication::translate("tovnmain", "Profile", "bbt_Profile.Caption"),
                    QCoreApplication::translate("tovnmain", "... erstellen, ändern oder löschen",
                                                "bbt_Profile.Hint"),
                    2);
    design->place(profiles, {680, 74, 98, 30}, A::Top | A::Right);
    // Keys for the two, shown in their hints; a disabled button ignores its key.
    for (const auto& [button, key] : {std::pair{refresh, QKeySequence(Qt::Key_F5)},
                                      std::pair{quit, QKeySequence(Qt::CTRL | Qt::Key_Q)}}) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
        connect(action, &QAction::triggered, button, &QPushButton::click);
        button->setToolTip(withKeyHint(button->toolTip(), key));
    }
    connect(refresh, &QPushButton::clicked, this, &MainWindow::reload);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(info, &QPushButton::clicked, this, [this] { m_programInfo->exec(); });
    connect(profiles, &QPushButton::clicked, this, &MainWindow::showProfileDialog);
}

void MainWindow::buildMiddleAndBottom() {
    m_middle = panel(this, "pan_Client");
    auto* middleRow = new QHBoxLayout(m_middle);
    middleRow->setContentsMargins(0, 0, 0, 0);
    middleRow->setSpacing(0);
    m_bottom = panel(this, "pan_Unten");
    m_bottom->setFixedHeight(66);
    auto* bottomRow = new QHBoxLayout(m_bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(0);
    for (Side side : {Side::Left, Side::Right}) {
        m_panes[side] = new SidePane(side, m_middle, m_bottom, this);
        connectPane(m_panes[side]);
    }
    // The right side takes what the left leaves (see resizeEvent).
    middleRow->setStretch(1, 1);
    bottomRow->setStretch(1, 1);

    // Scrolling one tree scrolls the other; the echo finds the offsets equal.
    QScrollBar* left = m_panes[Side::Left]->tree()->verticalScrollBar();
    QScrollBar* right = m_panes[Side::Right]->tree()->verticalScrollBar();
    connect(left, &QScrollBar::valueChanged, right, &QScrollBar::setValue);
    connect(right, &QScrollBar::valueChanged, left, &QScrollBar::setValue);
    connect(m_session, &ComparisonSession::countsChanged, this, &MainWindow::countsChanged);
    // Column dragging on the left tree only.
    m_panes[Side::Left]->tree()->header()->setSectionsMovable(true);
    m_panes[Side::Right]->tree()->header()->setSectionsMovable(false);
}

void MainWindow::connectPane(SidePane* pane) {
    const Side side = pane->side();
    PairTreeView* view = pane->tree();
    view->setPairModel(new SideTreeModel(&m_session->rows(), side, this));
    connect(view, &QTreeView::expanded, this,
            [this, side](const QModelIndex& i) { treeExpanded(side, i, true); });
    connect(view, &QTreeView::collapsed, this,
            [this, side](const QModelIndex& i) { treeExpanded(side, i, false); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, side](const QPoint& pos) { contextMenu(side, pos); });
    connect(view, &PairTreeView::newSelectionStarts, m_session, &ComparisonSession::clearSelection);
    connect(view, &PairTreeView::deleteRequested, this, [this, side] { deleteFiles(side); });
    connect(pane, &SidePane::findClicked, this, [this, side] { find(side); });
    connect(pane, &SidePane::copyClicked, this, [this, side] { copyFiles(side); });
    connect(pane, &SidePane::deleteFilesClicked, this, [this, side] { deleteFiles(side); });
    connect(pane, &SidePane::deleteFolderClicked, this, [this, side] { deleteFolder(side); });
    connect(pane, &SidePane::expandClicked, this,
            [this, side](bool expand) { expandFromMenu(side, expand); });
}

QString MainWindow::settingsFolder() {
    QString result;
    ErrorGuard([&] { result = SettingsFolder::created(); });
    return result;
}

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void MainWindow::firstShow() {
    if (m_channel) {
        connect(m_channel, &SingleInstance::messageReceived, this, &MainWindow::bringToFront,
                Qt::UniqueConnection);
        m_channel->listen();
    }
    bool ok = false;
    const int stored = m_state->value(QStringLiteral("aktuellesProfil")).toInt(&ok);
    m_currentProfile = ok ? stored : 0;
    ErrorGuard([this] { m_profiles->setLoaded(m_profiles->load()); },
               ProfileStore::ProfilErrLoad());
    selectStoredProfile(fillProfileList());
    chooseProfile();
}

// The choice box shows the store's list itself; this says how many there are.
int MainWindow::fillProfileList() {
    const int n = m_profiles->count();
    if (n == 0) {
        ProgramOptions::ShowError(ProfileStore::ProfNotExists());
        return 0;
    }
    showProfileCount();
    return n;
}

void MainWindow::showProfileCount() {
    const int n = m_profiles->count();
    if (n == 0)
        return; // the label keeps its last text
    const QString fmt = n > 1 ? QCoreApplication::translate("ovnmainfrm", "%d Profile", "rsprofile")
                              : QCoreApplication::translate("ovnmainfrm", "%d Profil", "rsprofil");
    m_profileCount->setText(PascalFormat(fmt, {QString::number(n)}));
}

void MainWindow::selectStoredProfile(int count) {
    if (count <= 0) {
        m_profileList->setCurrentIndex(-1);
        m_currentProfile = -1;
        return;
    }
    m_profileList->setMaxVisibleItems(count);
    const int pos = m_currentProfile;
    m_profileList->setCurrentIndex(pos >= 0 && pos < count ? pos : -1);
}

void MainWindow::showProfileDialog() {
    if (m_busy->isBusy())
        return;
    m_profileDialog->setCurrentProfile(m_currentProfile);
    const bool accepted = m_profileDialog->exec() == QDialog::Accepted;
    // Both boxes show the one list, which the dialog may have changed: the
    // profile the trees show keeps its place in it, or there is none.
    if (m_shownProfile)
        m_currentProfile = m_profiles->indexOf(*m_shownProfile);
    if (!accepted) {
        showProfileCount();
        const int n = m_profiles->count();
        m_profileList->setCurrentIndex(m_currentProfile < n ? m_currentProfile : -1);
        return;
    }
    const int count = fillProfileList();
    if (m_profileDialog->chosenProfile() >= 0)
        m_currentProfile = m_profileDialog->chosenProfile();
    selectStoredProfile(count);
    chooseProfile();
}

void MainWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The left side takes half of the window's outer width.
    const int w = frameGeometry().width() / 2;
    m_panes[Side::Left]->box()->setFixedWidth(w);
    m_panes[Side::Left]->bottomPanel()->setFixedWidth(w);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // Busy, the work stops first; then the window closes.
    if (!m_busy->mayClose()) {
        e->ignore();
        return;
    }
    writeWindowState();
    QWidget::closeEvent(e);
}

void MainWindow::writeWindowState() {
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QPoint origin = isMaximized() || isMinimized() ? bounds.topLeft() : pos();
    m_state->setValue(QStringLiteral("Left"), QString::number(origin.x()));
    m_state->setValue(QStringLiteral("Top"), QString::number(origin.y()));
    m_state->setValue(QStringLiteral("Width"), QString::number(bounds.width()));
    m_state->setValue(QStringLiteral("Height"), QString::number(bounds.height()));
    m_state->setValue(QStringLiteral("aktuellesProfil"), QString::number(m_currentProfile));
    ErrorGuard([this] { m_state->write(); }, windowStateError());
}
