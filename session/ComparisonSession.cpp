// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ComparisonSession.h"

#include "catalogue/Catalogue.h"
#include "session/TreeSearch.h"

#include <QMetaObject>
#include <utility>

// Reads two folder trees level by level and turns what was found into rows. Each reading has three
// steps: a prepare describes both folders in m_reading, the scanner fills the catalogues on the
// caller's thread or through std::async, and a finish passes them to m_records. Root and folder
// readings share m_catalogues, m_reading and m_readingDone, so one must be finished before the
// next starts. A search is handed to a TreeSearch that borrows the scanner and the rows and is
// dropped once it ends.
ComparisonSession::ComparisonSession(QObject* parent)
    : QObject(parent), m_records(m_rows, m_settings), m_plans(m_rows, m_records),
      m_selection(m_rows, m_plans), m_scanner(std::make_unique<SideScanner>()) {
    for (Side side : {Side::Left, Side::Right})
        m_catalogues[side] = std::make_unique<Catalogue>();
}

// The wait cannot be left to the future's own destructor: m_readingError is declared after
// m_readingDone, so it would be destroyed while the thread could still write to it.
ComparisonSession::~ComparisonSession() {
    // A reading on another thread still fills the catalogues: it ends first.
    if (m_readingDone.valid())
        m_readingDone.wait();
}

QStringList ComparisonSession::load(const SessionSettings& settings) {
    prepareLoad(settings);
    m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
    return finishLoad();
}

void ComparisonSession::startLoad(const SessionSettings& settings) {
    prepareLoad(settings);
    readInBackground();
}

void ComparisonSession::prepareLoad(const SessionSettings& settings) {
    m_settings = settings;
    m_setup.apply(settings, m_scan);
    for (const auto& c : m_catalogues)
        c->clear();
    m_reading = PerSide<SideScanner::Folder>{
        {{m_catalogues[Side::Left].get(), m_settings.roots[Side::Left], &m_scan[Side::Left]},
         {m_catalogues[Side::Right].get(), m_settings.roots[Side::Right], &m_scan[Side::Right]}}};
}

// The reading goes on on another thread; readingFinished follows on this one.
void ComparisonSession::readInBackground() {
    m_readingError = nullptr;
    // The future has to be kept: one from std::async blocks when it is destroyed, so dropping it
    // would make the start wait for the whole reading.
    m_readingDone = std::async(std::launch::async, [this] {
        try {
            m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
        } catch (...) {
            // Caught here so that the signal below is still posted; otherwise a caller waiting for
            // readingFinished would wait forever.
            m_readingError = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this] { emit readingFinished(); }, Qt::QueuedConnection);
    });
}

// The reading's end, on every path: the thread has ended, and an error it
// raised is raised here.
void ComparisonSession::takeReading() {
    if (!m_readingDone.valid())
        return;
    // The signal may arrive just before the thread has quite ended; get waits for that and leaves
    // the future invalid, so a later synchronous load passes straight through.
    m_readingDone.get();
    if (const std::exception_ptr error = std::exchange(m_readingError, nullptr))
        std::rethrow_exception(error);
}

QStringList ComparisonSession::finishLoad() {
    takeReading();
    const PerSide<SideScanner::Folder>& folders = *m_reading;
    PerSide<FolderStatus> roots;
    QStringList errors;
    for (Side side : {Side::Left, Side::Right}) {
        roots[side] = folders[side].status;
        if (folders[side].error)
            errors << folders[side].errorText();
    }
    // Reached only after takeReading, so a reading that threw leaves the old rows, records and
    // selection in place.
    m_rows.clear();
    m_records.clear();
    m_selection.forget();
    m_rows.setRootPaths(m_settings.roots[Side::Left], m_settings.roots[Side::Right]);
    for (Side side : {Side::Left, Side::Right})
        if (roots[side].identified)
            m_scan[side].rootFileSystem = roots[side].fileSystemBelow();
    m_records.takeRoots(roots, {{m_catalogues[Side::Left].get(), m_catalogues[Side::Right].get()}});
    // A window left open keeps no medium from being unmounted.
    m_setup.releaseRoots();
    return errors;
}

// Writes m_scan without a lock, while a background reading uses it through m_reading; call it
// between readings.
void ComparisonSession::setHidden(bool hidden) {
    m_settings.hidden = hidden;
    for (ScanSettings& scan : m_scan)
        scan.hidden = hidden;
}

void ComparisonSession::loadFolder(RowPair* pair) {
    if (pair->loaded())
        return;
    prepareFolder(pair);
    m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
    finishFolder();
}

void ComparisonSession::startLoadFolder(RowPair* pair) {
    prepareFolder(pair);
    readInBackground();
}

void ComparisonSession::finishLoadFolder() {
    takeReading();
    finishFolder();
}

void ComparisonSession::prepareFolder(RowPair* pair) {
    for (const auto& c : m_catalogues)
        c->clear();
    // Kept as a plain pointer until the finish, so the pair must live that long.
    m_readingPair = pair;
    m_readingPaths = {{m_rows.folderPath(pair, Side::Left), m_rows.folderPath(pair, Side::Right)}};
    m_reading = PerSide<SideScanner::Folder>{
        {{m_catalogues[Side::Left].get(), m_readingPaths[Side::Left], &m_scan[Side::Left]},
         {m_catalogues[Side::Right].get(), m_readingPaths[Side::Right], &m_scan[Side::Right]}}};
    for (Side side : {Side::Left, Side::Right})
        (*m_reading)[side].avoid = m_records.notToEnter(pair->parent, side);
}

// An error on either side is raised before m_records takes anything, which keeps the pair
// unloaded.
void ComparisonSession::finishFolder() {
    const PerSide<SideScanner::Folder>& folders = *m_reading;
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    m_records.take(m_readingPair, m_readingPaths,
                   {{folders[Side::Left].status, folders[Side::Right].status}},
                   {{m_catalogues[Side::Left].get(), m_catalogues[Side::Right].get()}});
    m_setup.releaseRoots();
}

int ComparisonSession::search(Side side, SearchProgress* progress) {
    startSearch(side, progress);
    advanceSearch(std::chrono::milliseconds::max());
    return m_searchResult;
}

void ComparisonSession::startSearch(Side side, SearchProgress* progress) {
    // Stays -1 until a search ends normally, so one that threw reads as -1 too.
    m_searchResult = -1;
    m_search = std::make_unique<TreeSearch>(side, m_rows, m_records, m_selection, *m_scanner,
                                            m_scan, progress);
}

// Needs a startSearch since the last search ended, because m_search is null otherwise.
bool ComparisonSession::advanceSearch(std::chrono::milliseconds budget) {
    bool ended = true;
    try {
        ended = m_search->advance(budget);
    } catch (...) {
        m_search.reset();
        m_setup.releaseRoots();
        throw;
    }
    if (!ended)
        return false;
    m_searchResult = m_search->result();
    m_search.reset();
    m_setup.releaseRoots();
    return true;
}
