// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

// The regular expression of a profile that decides which file names take
// part. Compiled once for a load or a search and then only read, so the
// threads that scan both sides may match at the same time.
//
// The expression is checked when the first file is tested, not before, so a
// scan lists the folders it meets before its first file and then fails.
class FileNameFilter {
public:
    explicit FileNameFilter(const QString& expression);
    ~FileNameFilter();
    FileNameFilter(const FileNameFilter&) = delete;
    FileNameFilter& operator=(const FileNameFilter&) = delete;

    const QString& expression() const { return m_expression; }

    // True when the expression finds a match anywhere in name (UTF-8 bytes; a
    // name that is not valid UTF-8 is matched with each bad sequence as
    // U+FFFD). Case-sensitive, greedy, white space literal unless the
    // expression says otherwise. Throws OvnError with the engine's message for
    // an invalid expression and for an empty one, and, followed by the name,
    // for a name the engine gives up on (its match limit): such a name is
    // neither kept nor dropped in silence.
    bool matches(QByteArrayView name) const;

    struct Compiled; // the engine's form of the expression

private:
    QString m_expression;
    std::shared_ptr<const Compiled> m_compiled;
    bool m_empty = false;
    bool m_matchesAll = false; // ".*": the usual filter costs no matching
};

// True when filter is null or matches name.
inline bool passes(const FileNameFilter* filter, QByteArrayView name) {
    return !filter || filter->matches(name);
}
