// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "base/ErrorGuard.h"
#include "base/MessageBoxes.h"
#include "base/Placeholders.h"
#include "base/ProgramInfo.h"
#include "base/SettingsFolder.h"
#include "profiles/ProfileNameModel.h"
#include "profiles/ProfileStore.h"
#include "session/ComparisonSession.h"
#include "ui/BusyPanel.h"
#include "ui/BusyState.h"
#include "ui/PairTreeView.h"
#include "ui/ProfileDialog.h"
#include "ui/ProgramInfoDialog.h"
#include "ui/SidePane.h"
#include "ui/SideTreeModel.h"
#include "ui/SingleInstance.h"
#include "ui/StatusRow.h"
#include "ui/TopPanel.h"
#include "ui/VisibleBounds.h"
#include "ui/WindowStateFile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Assembles the main window from its panels, two side panes and a status row, and ties their
// signals to the session, the profile store and the busy state. Construction only restores the
// window's bounds; profiles are loaded at the first show, which then fills the list, selects the
// stored position and chooses that profile. m_currentProfile is a position in the store, while the
// combo box shows m_listedProfiles, a copy that can lag behind the store after a cancelled dialog.
// Closing writes bounds and position back, but not before running work has ended.
QWidget* panel(QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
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

    // These three come before the widgets: buildTopPanel hands m_listedNames to the top panel, and
    // buildMiddleAndBottom builds the tree models on the session's rows.
    m_profiles = new ProfileStore(this);
    m_listedNames = new ProfileNameModel(m_listedProfiles, this);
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
    // setFixedHeight(66) also set the bottom panel's minimum, so this is 66 even before a layout
    // has run, and the trees keep their height when one panel stands in for the other.
    m_busyPanel->setFixedHeight(m_bottom->minimumHeight());
    column->addWidget(m_busyPanel);
    m_busy = new BusyState(m_top, m_bottom, m_busyPanel,
                           {{m_panes[Side::Left]->tree(), m_panes[Side::Right]->tree()}}, this);
    // Queued, so that close runs from the event loop and not inside the BusyState call that emits
    // the signal.
    connect(m_busy, &BusyState::closeWhenIdle, this, &QWidget::close, Qt::QueuedConnection);
    connect(m_busy, &BusyState::idle, this, &MainWindow::idle);
    connect(m_session, &ComparisonSession::readingFinished, this, &MainWindow::readingFinished);
    // Each slice has to start the timer again for the next one, so a search that has ended gets no
    // further call.
    m_searchSlices.setSingleShot(true);
    connect(&m_searchSlices, &QTimer::timeout, this, &MainWindow::searchSlice);

    // Without a settings folder (its failure has been shown) neither file is
    // read or written: not in the root, not anywhere else.
    const QString dir = settingsFolder();
    auto settingsFile = [&dir](const QString& name) { return SettingsFolder::file(dir, name); };
    m_state = std::make_unique<WindowStateFile>(settingsFile(ProgramInfo::settingsFileName()),
                                                QStringLiteral("MainForm"));
    // Has to precede restoreBounds, which takes its numbers from m_state, as firstShow later does
    // for the profile position.
    m_state->read();
    restoreBounds();

    m_profiles->setFileName(settingsFile(ProgramInfo::profilesFileName()));
    setWindowTitle(ProgramInfo::name());
    setCopyEnabled(false);
    // 0 stands for neither side (1 is left, 2 is right), so both labels start without a byte
    // figure.
    showCounts(0);

    m_programInfo = new ProgramInfoDialog(this);
    m_profileDialog = new ProfileDialog(*m_profiles, this);
}

// Left to QObject, the children would be deleted in list order, with the store, created first,
// going before the dialog that was given a reference to it.
MainWindow::~MainWindow() {
    // The dialogs go first: the profile dialog shows the store's list.
    delete m_profileDialog;
    delete m_programInfo;
}

void MainWindow::setBusyTimes(int showReadingAfterMs, int searchLooksEveryMs) {
    m_busy->setTimes(showReadingAfterMs, searchLooksEveryMs);
}

bool MainWindow::isBusy() const {
    return m_busy->isBusy();
}

// Position and size are restored independently, each only when both of its numbers are valid. With
// Left 200 and Top 100 but no Width, the window moves to (200, 100) and keeps the constructor's
// 1010 x 627. A width or height of 0 or less counts as no size.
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
    m_top = new TopPanel(m_listedNames, this);
    connect(m_top, &TopPanel::profileChosen, this, &MainWindow::chooseProfile);
    // Takes effect at the next folder opening or search, not only at the next load.
    connect(m_top, &TopPanel::hiddenToggled, m_session, &ComparisonSession::setHidden);
    connect(m_top, &TopPanel::refreshClicked, this, &MainWindow::reload);
    connect(m_top, &TopPanel::quitClicked, this, &QWidget::close);
    connect(m_top, &TopPanel::infoClicked, this, [this] { m_programInfo->exec(); });
    connect(m_top, &TopPanel::profilesClicked, this, &MainWindow::showProfileDialog);
}

void MainWindow::buildMiddleAndBottom() {
    m_middle = panel(this, "pan_Client");
    auto* middleColumn = new QVBoxLayout(m_middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(0);
    auto* middleRow = new QHBoxLayout;
    middleRow->setSpacing(0);
    middleColumn->addLayout(middleRow, 1);
    m_status = new StatusRow(m_middle);
    middleColumn->addWidget(m_status);
    connect(m_status, &StatusRow::undoClicked, this, &MainWindow::undoLastRun);
    m_bottom = panel(this, "pan_Unten");
    m_bottom->setFixedHeight(66);
    auto* bottomRow = new QHBoxLayout(m_bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(0);
    // Left comes first: the order of the boxes in the row is what the stretch indexes 0 and 1 in
    // resizeEvent refer to.
    for (Side side : {Side::Left, Side::Right}) {
        m_panes[side] = new SidePane(side, m_middle, m_bottom, this);
        middleRow->addWidget(m_panes[side]->box());
        connectPane(m_panes[side]);
    }
    // The sides share the width by their stretch alone (see resizeEvent),
    // whatever their content asks for: a fixed width would become the
    // window's minimum, and a window made large could not shrink again.
    for (Side side : {Side::Left, Side::Right}) {
        m_panes[side]->box()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_panes[side]->bottomPanel()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    m_sideRows = {middleRow, bottomRow};

    // Scrolling one tree scrolls the other; the echo finds the offsets equal.
    QScrollBar* left = m_panes[Side::Left]->tree()->verticalScrollBar();
    QScrollBar* right = m_panes[Side::Right]->tree()->verticalScrollBar();
    connect(left, &QScrollBar::valueChanged, right, &QScrollBar::setValue);
    connect(right, &QScrollBar::valueChanged, left, &QScrollBar::setValue);
    connect(&m_session->selection(), &TreeSelection::countsChanged, this,
            &MainWindow::countsChanged);
    // Column dragging on the left tree only.
    m_panes[Side::Left]->tree()->header()->setSectionsMovable(true);
    m_panes[Side::Right]->tree()->header()->setSectionsMovable(false);
}

void MainWindow::connectPane(SidePane* pane) {
    const Side side = pane->side();
    PairTreeView* view = pane->tree();
    // Each side has a model of its own, but both are built on the session's one rows object.
    view->setPairModel(new SideTreeModel(&m_session->rows(), side, this));
    connect(view, &QTreeView::expanded, this,
            [this, side](const QModelIndex& i) { treeExpanded(side, i, true); });
    connect(view, &QTreeView::collapsed, this,
            [this, side](const QModelIndex& i) { treeExpanded(side, i, false); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, side](const QPoint& pos) { contextMenu(side, pos); });
    connect(view, &PairTreeView::newSelectionStarts, &m_session->selection(),
            &TreeSelection::clear);
    connect(view, &PairTreeView::deleteRequested, this, [this, side] { deleteFiles(side); });
    connect(pane, &SidePane::findClicked, this, [this, side] { find(side); });
    connect(pane, &SidePane::copyClicked, this, [this, side] { copyFiles(side); });
    connect(pane, &SidePane::deleteFilesClicked, this, [this, side] { deleteFiles(side); });
    connect(pane, &SidePane::selectOneSideOnlyClicked, this,
            [this, side] { selectOneSideOnly(side); });
    connect(pane, &SidePane::deleteFolderClicked, this, [this, side] { deleteFolder(side); });
    connect(pane, &SidePane::expandClicked, this,
            [this, side](bool expand) { expandFromMenu(side, expand); });
}

QString MainWindow::settingsFolder() {
    // Stays empty when created() throws, since the assignment is then never reached.
    QString result;
    runShowingErrors([&] { result = SettingsFolder::created(); });
    return result;
}

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_shown) {
        // Set before the call: firstShow can bring up error messages, and a further show event
        // arriving meanwhile must not start it again.
        m_shown = true;
        firstShow();
    }
}

void MainWindow::firstShow() {
    if (m_channel) {
        // Connected before listen(), so that no message can arrive without a receiver.
        connect(m_channel, &SingleInstance::messageReceived, this, &MainWindow::bringToFront,
                Qt::UniqueConnection);
        m_channel->listen();
    }
    bool ok = false;
    const int stored = m_state->value(QStringLiteral("aktuellesProfil")).toInt(&ok);
    // A missing or non-numeric entry means the first profile. A stored -1 is a valid number and
    // stays, so nothing is selected.
    m_currentProfile = ok ? stored : 0;
    // When load() throws, setLoaded is not reached; the error is shown and the list is filled from
    // what the store holds anyway.
    runShowingErrors([this] { m_profiles->setLoaded(m_profiles->load()); },
                     ProfileStore::loadFailed());
    selectStoredProfile(fillProfileList());
    chooseProfile();
}

// The list shows the store's profiles as they are now, until it is filled again.
int MainWindow::fillProfileList() {
    // The name model was built on m_listedProfiles itself, so the list may only be replaced
    // between these two calls.
    m_listedNames->beginChange();
    m_listedProfiles = m_profiles->profiles();
    m_listedNames->endChange();
    const int n = int(m_listedProfiles.size());
    if (n == 0) {
        // The label keeps its last text.
        MessageBoxes::showError(ProfileStore::noProfiles());
        return 0;
    }
    const QString fmt = n > 1 ? QCoreApplication::translate("ovnmainfrm", "%d Profile", "rsprofile")
                              : QCoreApplication::translate("ovnmainfrm", "%d Profil", "rsprofil");
    m_top->setProfileCount(fillPlaceholders(fmt, {QString::number(n)}));
    return n;
}

// Returns a position in the store, or -1 when the profile is found neither by value nor by name.
// Example: the list shows A, B, C with B chosen (1), and the store now holds B, C. indexOf gives
// 0, the list is refilled, its selection moves to 0, and 0 is returned.
int MainWindow::followStore(int listed) {
    if (m_listedProfiles == m_profiles->profiles())
        return listed;
    // After a Cancel the list still shows the profiles as they were: the
    // one chosen is looked for in the store, by its values, else by its name.
    int pos = -1;
    if (listed >= 0 && listed < m_listedProfiles.size()) {
        // A reference into m_listedProfiles, so the search has to be over before fillProfileList
        // replaces that list.
        const Profile& chosen = m_listedProfiles.at(listed);
        pos = m_profiles->indexOf(chosen);
        // The pos < 0 condition skips the loop after a match by value and ends it at the first
        // equal name.
        for (int i = 0; pos < 0 && i < m_profiles->count(); ++i)
            if (m_profiles->profiles().at(i).name == chosen.name)
                pos = i;
    }
    const int n = fillProfileList();
    m_top->profileList()->setCurrentIndex(pos < n ? pos : -1);
    return pos;
}

// Expects the count from fillProfileList. An empty list also resets m_currentProfile to -1; a
// position outside a filled list, such as 5 with three profiles, only leaves the combo box without
// a selection.
void MainWindow::selectStoredProfile(int count) {
    if (count <= 0) {
        m_top->profileList()->setCurrentIndex(-1);
        m_currentProfile = -1;
        return;
    }
    m_top->profileList()->setMaxVisibleItems(count);
    const int pos = m_currentProfile;
    m_top->profileList()->setCurrentIndex(pos >= 0 && pos < count ? pos : -1);
}

void MainWindow::showProfileDialog() {
    if (m_busy->isBusy())
        return;
    // The dialog works on the store's positions, so it is given m_currentProfile and not the combo
    // box's index, which can differ after an earlier Cancel.
    m_profileDialog->setCurrentProfile(m_currentProfile);
    const bool accepted = m_profileDialog->exec() == QDialog::Accepted;
    // The position the dialog leaves, whatever it did to the profiles. After
    // Cancel the list and the trees stay as they were; the next "Neu
    // einlesen" and the window state take that position.
    m_currentProfile = m_profileDialog->currentProfile();
    if (!accepted)
        return;
    // The list is refilled before the profile is chosen, as in firstShow, so that the combo box
    // and the store agree on positions.
    selectStoredProfile(fillProfileList());
    chooseProfile();
}

void MainWindow::bringToFront() {
    // raise and activateWindow alone do not restore a minimised window.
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
    const int half = frameGeometry().width() / 2;
    // With 1010 pixels inside and 1014 including the frame, the stretches become 507 and 503. The
    // lower bound of 1 keeps the right side from getting a stretch of 0 or less in a very narrow
    // window.
    for (QHBoxLayout* row : m_sideRows) {
        row->setStretch(0, half);
        row->setStretch(1, std::max(1, width() - half));
    }
}

// A close during work is refused here; closeWhenIdle later calls close() again, and that second
// pass writes the state. The state is therefore written only when the window really closes.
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
    // Maximised or minimised, the bounds to return to are stored; geometry() would put the
    // screen-filling size into the file.
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    // For a normal window pos() includes the frame and geometry() does not. restoreBounds uses
    // move(), which places the frame, and resize(), which sets the inner size. Storing
    // geometry()'s corner instead would shift the window by the title bar's height at every start.
    const QPoint origin = isMaximized() || isMinimized() ? bounds.topLeft() : pos();
    m_state->setValue(QStringLiteral("Left"), QString::number(origin.x()));
    m_state->setValue(QStringLiteral("Top"), QString::number(origin.y()));
    m_state->setValue(QStringLiteral("Width"), QString::number(bounds.width()));
    m_state->setValue(QStringLiteral("Height"), QString::number(bounds.height()));
    m_state->setValue(QStringLiteral("aktuellesProfil"), QString::number(m_currentProfile));
    // A failed write is shown but does not keep the window open: closeEvent goes on afterwards.
    runShowingErrors([this] { m_state->write(); }, windowStateError());
}
