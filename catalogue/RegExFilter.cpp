#include "catalogue/RegExFilter.h"

#include "options/OvnError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

// Set up once by the scope's thread and only read afterwards, so that both
// sides may be scanned at the same time.
struct RegExFilterScope::Matcher {
    QRegularExpression expression;
    bool empty = false;
    bool valid = false;
    // ".*" finds a match in every name: the usual filter costs no matching.
    bool matchesAll = false;
};

namespace {

RegExFilterScope::Matcher* installed = nullptr;

// Scratch space of each scanning thread, reused for every name.
struct Scratch {
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString buffer;
};
thread_local Scratch scratch;

} // namespace

namespace {

// Every folder of a load gets a filter of its own, always from the same
// expression: compiling it once per run instead of once per folder saves a
// fifth of a full search.
QRegularExpression compiled(const QString& pattern) {
    static QRegularExpression last;
    if (last.pattern() != pattern || pattern.isEmpty()) {
        last = QRegularExpression(pattern);
        if (last.isValid())
            last.optimize();
    }
    return last;
}

} // namespace

RegExFilterScope::RegExFilterScope(const QString& expression)
    : m_matcher(new Matcher), m_previous(installed) {
    m_matcher->empty = expression.isEmpty();
    m_matcher->matchesAll = expression == QStringLiteral(".*");
    m_matcher->valid = m_matcher->matchesAll;
    if (!m_matcher->matchesAll && !m_matcher->empty) {
        m_matcher->expression = compiled(expression);
        m_matcher->valid = m_matcher->expression.isValid();
    }
    installed = m_matcher;
}

RegExFilterScope::~RegExFilterScope() {
    installed = m_previous;
    delete m_matcher;
}

bool RegExFilterMatches(QByteArrayView name) {
    const RegExFilterScope::Matcher* m = installed;
    if (!m)
        return true;
    // An empty expression is refused like an invalid one, at the first
    // file: the folders met before it stay listed.
    if (m->empty)
        throw OvnError(QCoreApplication::translate("RegExFilter", "Leerer Filterausdruck"));
    if (!m->valid)
        throw OvnError(m->expression.errorString());
    if (m->matchesAll)
        return true;
    // UTF-8 never gives more UTF-16 units than bytes; bad bytes become U+FFFD.
    Scratch& s = scratch;
    if (s.buffer.size() < name.size())
        s.buffer.resize(name.size());
    QChar* begin = s.buffer.data();
    // Most names are plain ASCII, which widens byte by byte for far less
    // than the decoder's set-up costs per name.
    char16_t* out = reinterpret_cast<char16_t*>(begin);
    qsizetype i = 0;
    while (i < name.size() && static_cast<unsigned char>(name[i]) < 0x80) {
        out[i] = char16_t(static_cast<unsigned char>(name[i]));
        ++i;
    }
    const QChar* end = i == name.size() ? begin + i : s.decoder.appendToBuffer(begin, name);
    return m->expression.match(QStringView(begin, end)).hasMatch();
}
