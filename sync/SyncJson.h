// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <utility>

class Spool;

// The JSON document of a sync, written as the run goes, so that a run over
// millions of files holds none of them: the fields known at the start, the
// array "files" one entry at a time, and the rest at the end. Whatever
// happens, finish closes the document.
class SyncJson {
public:
    // Starts the document with the fields of head.
    void begin(const QJsonObject& head);
    bool begun() const { return m_begun; }
    // One entry of "files".
    void file(const QJsonObject& entry);
    // Ends "files" and the document with arrays whose entries were kept in
    // a spool (each record one entry's compact JSON), then the fields of
    // tail; a document of these alone when begin was never called. False
    // when a spool could not be read back: the document then names the
    // arrays cut short ("incompleteLists") and its exit code is 1.
    bool finish(const QJsonObject& tail, const QList<std::pair<QString, Spool*>>& arrays = {});
    // An entry as a spool keeps it: an object, or a text.
    static QByteArray record(const QJsonObject& entry);
    static QByteArray record(const QString& text);
    // A name or path as key, exactly: as text, and where its bytes are not
    // valid UTF-8 (the text then has U+FFFD for what cannot be read) also
    // the bytes themselves in Base64 as key + "Base64".
    static void insertName(QJsonObject& object, const QString& key, const QByteArray& bytes);

    // The name of a system error, as a script reads it ("ENOSPC"); the
    // number where the system has no name for it.
    static QString errorName(int error);

private:
    static QByteArray fields(const QJsonObject& object);

    bool m_begun = false;
    bool m_finished = false;
    qint64 m_files = 0;
};
