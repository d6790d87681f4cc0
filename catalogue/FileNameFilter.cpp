// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FileNameFilter.h"

#include "base/OvnError.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QCoreApplication>

// PCRE2 directly rather than QRegularExpression: a match the engine gives up
// on (its match limit) must be reported, and QRegularExpression (Qt 6.4)
// then answers "no match", marks the match object invalid and keeps the
// engine's reason to itself. The syntax is the one QRegularExpression uses
// by default: PCRE2 with UTF and no other option.

struct FileNameFilter::Compiled {
    pcre2_code* code = nullptr;
    QString error; // why the expression cannot be used
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

QString engineMessage(int code) {
    PCRE2_UCHAR text[256];
    if (pcre2_get_error_message(code, text, sizeof text) < 0)
        return QString::number(code);
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

std::shared_ptr<const FileNameFilter::Compiled> compile(const QString& pattern) {
    auto c = std::make_shared<FileNameFilter::Compiled>();
    const QByteArray utf8 = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
                            PCRE2_UTF, &error, &offset, nullptr);
    if (!c->code)
        c->error = engineMessage(error);
    else
        pcre2_jit_compile(c->code, PCRE2_JIT_COMPLETE); // without JIT the interpreter runs
    return c;
}

// The match data of each scanning thread, reused for every name.
struct Scratch {
    pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { pcre2_match_data_free(data); }
};
#ifndef Q_OS_WIN
thread_local Scratch scratch;
#endif

int match(const pcre2_code* code, const char* text, qsizetype length) {
#ifdef Q_OS_WIN
    // MinGW's thread_local objects with a destructor crash the program when
    // their thread ends: each match has data of its own there.
    Scratch scratch;
#endif
    pcre2_match_data* data = scratch.data;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text);
    int rc = pcre2_match(code, subject, PCRE2_SIZE(length), 0, 0, data, nullptr);
    // The JIT's stack is small; the interpreter keeps its own on the heap.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(code, subject, PCRE2_SIZE(length), 0, PCRE2_NO_JIT, data, nullptr);
    return rc;
}

bool isUtf8Error(int rc) {
    return rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21;
}

} // namespace

FileNameFilter::FileNameFilter(const QString& expression)
    : m_expression(expression), m_empty(expression.isEmpty()),
      m_matchesAll(expression == QStringLiteral(".*")) {
    if (!m_empty && !m_matchesAll)
        m_compiled = compile(expression);
}

FileNameFilter::~FileNameFilter() = default;

bool FileNameFilter::matches(QByteArrayView name) const {
    // An empty expression is refused like an invalid one, at the first
    // file: the folders met before it stay listed.
    if (m_empty)
        throw OvnError(QCoreApplication::translate("RegExFilter", "Leerer Filterausdruck"));
    if (m_matchesAll)
        return true;
    if (!m_compiled->code)
        throw OvnError(m_compiled->error);
    int rc = match(m_compiled->code, name.data(), name.size());
    if (isUtf8Error(rc)) {
        // Not valid UTF-8: matched as shown, each bad sequence a U+FFFD.
        const QByteArray shown = QString::fromUtf8(name).toUtf8();
        rc = match(m_compiled->code, shown.constData(), shown.size());
    }
    if (rc >= 0)
        return true;
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    // The engine gave up (a limit of the match): not a "no", an error.
    throw OvnError(engineMessage(rc) + QStringLiteral("\r\n") + QString::fromUtf8(name));
}
