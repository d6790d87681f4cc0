#include "catalogue/RegExFilter.h"

#include "options/OvnError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

struct RegExFilterScope::Matcher {
    QRegularExpression expression;
    bool checked = false;
    // Reused for every name, so that a test allocates nothing.
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString buffer;
};

namespace {
RegExFilterScope::Matcher* installed = nullptr;
}

RegExFilterScope::RegExFilterScope(const QString& expression)
    : m_matcher(new Matcher), m_previous(installed) {
    m_matcher->expression.setPattern(expression);
    installed = m_matcher;
}

RegExFilterScope::~RegExFilterScope() {
    installed = m_previous;
    delete m_matcher;
}

bool RegExFilterMatches(QByteArrayView name) {
    RegExFilterScope::Matcher* m = installed;
    if (!m)
        return true;
    if (!m->checked) {
        // An empty expression is refused like an invalid one, at the first
        // file: the folders met before it stay listed.
        if (m->expression.pattern().isEmpty())
            throw OvnError(QCoreApplication::translate("RegExFilter", "Leerer Filterausdruck"));
        if (!m->expression.isValid())
            throw OvnError(m->expression.errorString());
        m->expression.optimize();
        m->checked = true;
    }
    // UTF-8 never gives more UTF-16 units than bytes; bad bytes become U+FFFD.
    if (m->buffer.size() < name.size())
        m->buffer.resize(name.size());
    QChar* begin = m->buffer.data();
    // Most names are plain ASCII, which widens byte by byte for far less
    // than the decoder's set-up costs per name.
    char16_t* out = reinterpret_cast<char16_t*>(begin);
    qsizetype i = 0;
    while (i < name.size() && static_cast<unsigned char>(name[i]) < 0x80) {
        out[i] = char16_t(static_cast<unsigned char>(name[i]));
        ++i;
    }
    const QChar* end = i == name.size() ? begin + i : m->decoder.appendToBuffer(begin, name);
    return m->expression.match(QStringView(begin, end)).hasMatch();
}
