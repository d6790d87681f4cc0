// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ScanSetup.h"

#include "catalogue/FileNameFilter.h"
#include "catalogue/RequestPool.h"
#include "catalogue/RootFolder.h"
#include "catalogue/ServerFileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// path as the disk links it: the folders that exist resolved, the rest as
// spelled.
QByteArray resolved(const QByteArray& path) {
    // rest gathers what is cut from the end until a folder exists. With only /data there, a link
    // to /mnt/d, the path /data/new/logs first loses /logs, then /new; rest is then /new/logs and
    // the result /mnt/d/new/logs.
    QByteArray rest;
    QByteArray at = path;
    while (!at.isEmpty()) {
        const QString real = QFileInfo(QFile::decodeName(at)).canonicalFilePath();
        if (!real.isEmpty())
            return QFile::encodeName(real) + rest;
        const qsizetype slash = at.lastIndexOf('/');
        // No slash left, or only the leading one: nothing more can be cut, and the path is
        // returned as spelled.
        if (slash <= 0)
            break;
        rest.prepend(at.mid(slash));
        at.truncate(slash);
    }
    return path;
}

// A plain byte comparison. The separator belongs to the prefix, so that /data2/x does not count as
// below /data. The root itself gives an empty result, as does a path elsewhere.
QByteArray relativeBelow(const QByteArray& root, const QByteArray& path) {
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix) && path.size() > prefix.size() ? path.mid(prefix.size())
                                                                  : QByteArray();
}

} // namespace

ScanSetup::ScanSetup() = default;
ScanSetup::~ScanSetup() = default;

void ScanSetup::apply(const SessionSettings& settings, PerSide<ScanSettings>& scan) {
    // First, because a filter that does not compile throws here, before the pools, the roots or
    // scan are touched.
    m_filter = std::make_unique<FileNameFilter>(settings.filter);
    m_exclusions = ExclusionPatterns(settings.exclusions);
    for (Side side : {Side::Left, Side::Right}) {
        // Decided once per run, at the root: a share is one file system.
        if (!onServerFileSystem(settings.roots[side], settings.disk(side)))
            m_requests[side].reset();
        else if (!m_requests[side])
            m_requests[side] = std::make_unique<RequestPool>(ServerRequestThreads);
        // scan gets bare pointers to the filter, the exclusions and the pool. This object must
        // therefore outlive every use of scan, and a further apply replaces the filter that
        // earlier copies point to.
        scan[side] = {settings.roots[side], settings.hidden, m_filter.get()};
        scan[side].exclusions = m_exclusions.isEmpty() ? nullptr : &m_exclusions;
        scan[side].requests = m_requests[side].get();
        scan[side].fileSystem = settings.fileSystems[side];
#ifndef Q_OS_WIN
        m_roots[side] = std::make_shared<RootFolder>(settings.roots[side], settings.disk(side));
        scan[side].rootFolder = m_roots[side];
#endif
    }
    // Never compared either: the same place on the other side is left out too.
    std::vector<QByteArray> own = below(settings.roots[Side::Left], settings.ownPaths);
    // Both lists become one without duplicates: logs/sync.log found below both roots is entered
    // once.
    for (QByteArray& rel : below(settings.roots[Side::Right], settings.ownPaths))
        if (std::find(own.begin(), own.end(), rel) == own.end())
            own.push_back(std::move(rel));
    for (Side side : {Side::Left, Side::Right})
        scan[side].ownEntries = own;
}

// A root is null before the first apply, and stays so on Windows, where apply creates none.
void ScanSetup::releaseRoots() {
    for (const std::shared_ptr<RootFolder>& root : m_roots)
        if (root)
            root->release();
}

std::vector<QByteArray> ScanSetup::below(const QByteArray& root, const QList<QByteArray>& paths) {
    std::vector<QByteArray> out;
    const QByteArray realRoot = resolved(root);
    for (const QByteArray& path : paths) {
        QByteArray rel = relativeBelow(root, path);
        // The spelling is tried first, since it needs no disk access; only a path that does not
        // match is resolved, against the root resolved once above.
        if (rel.isEmpty())
            rel = relativeBelow(realRoot, resolved(path));
        while (rel.endsWith('/'))
            rel.chop(1);
        // Paths outside the root have come out empty and are dropped, as is one of which only
        // separators were left.
        if (!rel.isEmpty())
            out.push_back(rel);
    }
    return out;
}
