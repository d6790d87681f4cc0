// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncJson.h"

#include "sync/Console.h"
#include "sync/Spool.h"

#include <QByteArrayView>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>

namespace {

// A value as JSON text: a document holds only arrays and objects, so the
// value goes into an array whose brackets are dropped again.
QByteArray valueText(const QJsonValue& value) {
    // Compact JSON of a one-element array is the value between one bracket on each side: the text
    // a gives ["a"], and leaving out the first and last byte gives "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// Each field ends with a comma and a line break, the last one too, so that begin can go on with
// "files"; finish takes the last comma off again.
QByteArray SyncJson::fields(const QJsonObject& object) {
    QByteArray out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out += "  " + valueText(it.key()) + ": " + valueText(it.value()) + ",\n";
    return out;
}

void SyncJson::begin(const QJsonObject& head) {
    m_begun = true;
    Console::out("{\n" + fields(head) + "  \"files\": [");
}

void SyncJson::file(const QJsonObject& entry) {
    // The comma goes in front of each entry but the first, so nobody has to know which entry is
    // the last.
    Console::out((m_files++ ? ",\n    " : "\n    ") +
                 QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

QByteArray SyncJson::record(const QJsonObject& entry) {
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

QByteArray SyncJson::record(const QString& text) {
    return valueText(text);
}

void SyncJson::insertName(QJsonObject& object, const QString& key, const QByteArray& bytes) {
    object.insert(key, QFile::decodeName(bytes));
    if (!QByteArrayView(bytes).isValidUtf8())
        object.insert(key + QStringLiteral("Base64"), QString::fromLatin1(bytes.toBase64()));
}

bool SyncJson::finish(const QJsonObject& tail, const QList<std::pair<QString, Spool*>>& arrays) {
    // A second call writes nothing, so the document is closed only once.
    if (m_finished)
        return true;
    m_finished = true;
    // Three cases: entries were written and the bracket goes on a line of its own; none were,
    // which gives "files": []; or begin was never called and the brace is still to be opened.
    Console::out(m_begun ? QByteArray(m_files ? "\n  ],\n" : "],\n") : QByteArray("{\n"));
    QJsonArray cut;
    for (const auto& [name, spool] : arrays) {
        Console::out("  " + valueText(name) + ": [");
        qint64 n = 0;
        // Entries read before a failure are already on standard output and cannot be taken back,
        // so the array is closed as usual and its name noted in cut.
        if (!spool->forEach([&](const QByteArray& entry) {
                Console::out((n++ ? ",\n    " : "\n    ") + entry);
                return true;
            }))
            cut.append(name);
        Console::out(n ? "\n  ],\n" : "],\n");
    }
    QJsonObject end = tail;
    if (!cut.isEmpty()) {
        end.insert(QStringLiteral("incompleteLists"), cut);
        // Replaces an exit code that tail may carry, since insert overwrites an existing key.
        end.insert(QStringLiteral("exitCode"), 1);
    }
    QByteArray out = fields(end);
    if (out.endsWith(",\n"))
        out.chop(2);
    Console::out(out + "\n}\n");
    Console::flushOut();
    return cut.isEmpty();
}

QString SyncJson::errorName(int error) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // The function gives null for a number it does not know, which then falls through to the
    // number as text.
    if (const char* name = strerrorname_np(error))
        return QString::fromLatin1(name);
#endif
    return QString::number(error);
}
