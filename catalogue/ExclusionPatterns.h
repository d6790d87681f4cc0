// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/GlobPattern.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Files and folders a profile leaves out, by shell-style patterns on the
// path below the root, as backup tools and version control know them:
//
//   *.tmp          a name anywhere: no "/" but a trailing one
//   node_modules/  a trailing "/": folders only
//   build/out      a "/" inside, or a leading one: the whole path below the root
//   docs/**/x.txt  "**" spans folders; "*" and "?" stay within one name
//   [abc] [!a-z]   one character of a set, or not of it; "\" takes the next
//                  character as it is
//
// A folder left out is never read. Matching is on characters (GlobPattern).
class ExclusionPatterns {
public:
    ExclusionPatterns() = default;
    explicit ExclusionPatterns(const QStringList& patterns);

    bool isEmpty() const { return m_patterns.isEmpty(); }
    // True when the entry at relativePath ("a/b/name", no leading "/") is
    // left out; folder tells whether it is a folder.
    bool excludes(QByteArrayView relativePath, bool folder) const;

    // The patterns of a file given to ordovin-sync: one per line, empty
    // lines and lines starting with "#" left out.
    static QStringList fromText(const QString& text);

private:
    struct Pattern {
        GlobPattern glob;
        bool foldersOnly = false;
        bool anchored = false; // on the whole path, else on the last name
    };
    QList<Pattern> m_patterns;
};
