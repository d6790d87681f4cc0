// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ExclusionPatterns.h"

// Turns each pattern into a glob and two flags, which excludes() tries in order until one matches;
// outer slashes are cut off because they only set flags.
ExclusionPatterns::ExclusionPatterns(const QStringList& patterns) {
    for (const QString& text : patterns) {
        QString glob = text.trimmed();
        bool foldersOnly = false;
        bool anchored = false;
        while (glob.endsWith(u'/')) {
            foldersOnly = true;
            glob.chop(1);
        }
        if (glob.startsWith(u'/')) {
            anchored = true;
            glob.remove(0, 1);
        }
        // Trailing slashes are gone by now, so "build/" still matches by name, while "build/out/"
        // is anchored.
        if (glob.contains(u'/'))
            anchored = true;
        if (glob.isEmpty())
            continue;
        m_patterns.append({GlobPattern(glob), foldersOnly, anchored});
    }
}

bool ExclusionPatterns::excludes(QByteArrayView relativePath, bool folder) const {
    // Without a slash the index is -1, so the name is the whole path.
    const qsizetype slash = relativePath.lastIndexOf('/');
    const QByteArrayView name = relativePath.sliced(slash + 1);
    for (const Pattern& p : m_patterns) {
        if (p.foldersOnly && !folder)
            continue;
        if (p.glob.matches(p.anchored ? relativePath : name))
            return true;
    }
    return false;
}

QStringList ExclusionPatterns::fromText(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        const QString pattern = line.trimmed();
        // Trimming came first, so an indented "#" line is dropped too, and CRLF line ends leave no
        // "\r".
        if (!pattern.isEmpty() && !pattern.startsWith(u'#'))
            out << pattern;
    }
    return out;
}
