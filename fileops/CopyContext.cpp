// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyContext.h"

#ifndef Q_OS_WIN

#include "fs/FolderBeneath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Finds and opens the folders that copies read from, through one descriptor of the source root
// held as long as the object lives. sourceBelowRoot splits a path into folder and name, and its
// answer must go to openSourceFolder unchanged, since it decides between the root's descriptor and
// a full path. firstUseOf stands apart, with a locked set of folders.
CopyContext::CopyContext(const CopyRules& rules, TargetTree& tree, QByteArray sourceRoot)
    : rules(rules), tree(tree), sourceRoot(std::move(sourceRoot)),
      versionsFolder(rules.versions.folder) {
    if (!this->sourceRoot.isEmpty())
        m_sourceFd = ::open(this->sourceRoot.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

CopyContext::~CopyContext() {
    if (m_sourceFd >= 0)
        ::close(m_sourceFd);
}

bool CopyContext::sourceBelowRoot(const QByteArray& source, QByteArray* folder,
                                  QByteArray* name) const {
    if (!sourceRoot.isEmpty()) {
        // With root /a, the added slash keeps /ab/x from passing as below it.
        const QByteArray prefix = sourceRoot.endsWith('/') ? sourceRoot : sourceRoot + '/';
        if (source.startsWith(prefix) && source.size() > prefix.size()) {
            const QByteArray rel = source.mid(prefix.size());
            if (FolderBeneath::staysBeneath(rel)) {
                FolderBeneath::split(rel, folder, name);
                return true;
            }
        }
    }
    // For /x the slash is at 0, so the folder becomes / rather than an empty path.
    const qsizetype slash = source.lastIndexOf('/');
    *folder = slash <= 0 ? QByteArrayLiteral("/") : source.left(slash);
    *name = source.mid(slash + 1);
    return false;
}

int CopyContext::openSourceFolder(const QByteArray& folder, bool belowRoot) const {
    if (!belowRoot)
        return ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The constructor reports no failed open; it shows up here, as ENOENT whatever the cause was.
    if (m_sourceFd < 0) {
        errno = ENOENT;
        return -1;
    }
    return FolderBeneath::open(m_sourceFd, folder, O_PATH);
}

bool CopyContext::firstUseOf(const QByteArray& folder) {
    // Held over lookup and insert, so that of two threads only one gets true.
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_used.contains(folder))
        return false;
    m_used.insert(folder);
    return true;
}

#endif
