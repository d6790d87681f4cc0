#include "catalogue/RegExFilter.h"

#include "options/OvnError.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QCoreApplication>
#include <memory>

// PCRE2 directly rather than QRegularExpression: a match the engine gives up
// on (its match limit) must be reported, and QRegularExpression (Qt 6.4)
// then answers "no match", marks the match object invalid and keeps the
// engine's reason to itself. The syntax is the one QRegularExpression uses
// by default: PCRE2 with UTF and no other option.

namespace {

using Code = std::shared_ptr<pcre2_code>;

QString engineMessage(int code) {
    PCRE2_UCHAR text[256];
    if (pcre2_get_error_message(code, text, sizeof text) < 0)
        return QString::number(code);
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

struct Compiled {
    QString pattern;
    Code code;
    QString error;
};

// Every folder of a load gets a filter of its own, always from the same
// expression: compiling it once per run instead of once per folder saves a
// fifth of a full search. Called on the window's thread only.
Compiled compiled(const QString& pattern) {
    static Compiled last;
    if (last.code && last.pattern == pattern)
        return last;
    last = Compiled{pattern, nullptr, QString()};
    const QByteArray utf8 = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()),
                                     PCRE2_SIZE(utf8.size()), PCRE2_UTF, &error, &offset, nullptr);
    if (!code) {
        last.error = engineMessage(error);
        return last;
    }
    // Without JIT (not built for this machine) the interpreter runs.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    last.code = Code(code, pcre2_code_free);
    return last;
}

// The match data of each scanning thread, reused for every name.
struct Scratch {
    pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { pcre2_match_data_free(data); }
};
thread_local Scratch scratch;

} // namespace

// Set up once by the scope's thread and only read afterwards, so that both
// sides may be scanned at the same time.
struct RegExFilterScope::Matcher {
    Code code;
    QString error; // why the expression cannot be used
    bool empty = false;
    // ".*" finds a match in every name: the usual filter costs no matching.
    bool matchesAll = false;
};

namespace {

RegExFilterScope::Matcher* installed = nullptr;

int match(const RegExFilterScope::Matcher& m, const char* text, qsizetype length) {
    pcre2_match_data* data = scratch.data;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text);
    int rc = pcre2_match(m.code.get(), subject, PCRE2_SIZE(length), 0, 0, data, nullptr);
    // The JIT's stack is small; the interpreter keeps its own on the heap.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(m.code.get(), subject, PCRE2_SIZE(length), 0, PCRE2_NO_JIT, data, nullptr);
    return rc;
}

bool isUtf8Error(int rc) {
    return rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21;
}

} // namespace

RegExFilterScope::RegExFilterScope(const QString& expression)
    : m_matcher(new Matcher), m_previous(installed) {
    m_matcher->empty = expression.isEmpty();
    m_matcher->matchesAll = expression == QStringLiteral(".*");
    if (!m_matcher->matchesAll && !m_matcher->empty) {
        const Compiled c = compiled(expression);
        m_matcher->code = c.code;
        m_matcher->error = c.error;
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
    if (m->matchesAll)
        return true;
    if (!m->code)
        throw OvnError(m->error);
    int rc = match(*m, name.data(), name.size());
    if (isUtf8Error(rc)) {
        // Not valid UTF-8: matched as shown, each bad sequence a U+FFFD.
        const QByteArray shown = QString::fromUtf8(name).toUtf8();
        rc = match(*m, shown.constData(), shown.size());
    }
    if (rc >= 0)
        return true;
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    // The engine gave up (a limit of the match): not a "no", an error.
    throw OvnError(engineMessage(rc) + QStringLiteral("\r\n") + QString::fromUtf8(name));
}
