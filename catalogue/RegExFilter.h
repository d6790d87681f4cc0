#pragma once

#include <QByteArrayView>
#include <QString>

// The file-name filter that ScanDir reads: one process-wide matcher that
// exists for one load or one folder expansion. The caller installs it with a
// RegExFilterScope, which uninstalls it on every path:
//
//     RegExFilterScope filter(Options->aktFilter());
//     coll.scan(path, true);
//
// The expression is checked when the first file is tested, not before, so a
// scan lists the folders it meets before its first file and then fails.
class RegExFilterScope {
public:
    explicit RegExFilterScope(const QString& expression);
    ~RegExFilterScope();
    RegExFilterScope(const RegExFilterScope&) = delete;
    RegExFilterScope& operator=(const RegExFilterScope&) = delete;

    struct Matcher; // the compiled expression, private to the implementation

private:
    Matcher* m_matcher;
    Matcher* m_previous;
};

// True when the installed expression finds a match anywhere in name (UTF-8
// bytes; a name that is not valid UTF-8 is matched with each bad sequence
// as U+FFFD). Case-sensitive, greedy, white space literal unless the
// expression says otherwise. Throws OvnError with the engine's message for
// an invalid expression and for an empty one, and, followed by the name, for
// a name the engine gives up on (its match limit): such a name is neither
// kept nor dropped in silence. With no filter installed every name passes. Several threads may call
// it at once (the two sides of a load, and the two threads of a large folder's scan) while the
// scope that installed the filter waits for the scans.
bool RegExFilterMatches(QByteArrayView name);
