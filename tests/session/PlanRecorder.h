// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"

#include <QString>
#include <QStringList>

// Every event of a plan as one line of text, the leftovers (whose order
// nobody reads) apart.
class PlanRecorder : public PlanSink {
public:
    // In the order of the calls, so comparing two recordings compares the sequence too. Nothing
    // here clears the lists; a second plan sent to the same recorder is appended to the first.
    QStringList events;
    QStringList leftoverFolders;

    void roots(const PlanRoots& r) override {
        // The paths are joined as bytes and decoded once; the identity follows as text, "none" if
        // the target had none.
        events << QString::fromUtf8("roots " + r.source + " " + r.target + " ") + id(r.targetSeen);
    }
    void unreadableFolder(Side side, const QByteArray& path, int error) override {
        events << QStringLiteral("unreadable %1 %2 %3")
                      .arg(int(side))
                      .arg(QString::fromUtf8(path))
                      .arg(error);
    }
    void copy(const CopyItem& item, bool targetReadOnly) override {
        // The dash marks a copy with nothing seen at the target, which stays distinct from a seen
        // file whose values are all zero ("0/0/0"). The local name hides the static seen() within
        // this method.
        QString seen = QStringLiteral("-");
        if (item.seen)
            seen = QStringLiteral("%1/%2/%3")
                       .arg(item.seen->bytes)
                       .arg(item.seen->mtime)
                       .arg(item.seen->fingerprint);
        events << QStringLiteral("copy %1 -> %2 expect %3 bytes %4 seen %5 ro %6")
                      .arg(QString::fromUtf8(item.source), QString::fromUtf8(item.target))
                      .arg(int(item.expect))
                      .arg(item.bytes)
                      .arg(seen)
                      .arg(targetReadOnly);
    }
    void conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) override {
        events << QString::fromUtf8("conflict " + source + " " + target + " " +
                                    QByteArray::number(bytes));
    }
    void specialFile(const QByteArray& source) override {
        events << QString::fromUtf8("special " + source);
    }
    void targetOnly(const TrashItem& item) override {
        // seen() leaves out the path and the entry count of the item it is given, so both are
        // written here first.
        events << QStringLiteral("trash %1 entries %2 %3")
                      .arg(QString::fromUtf8(item.path))
                      .arg(item.entries)
                      .arg(seen(item));
    }
    void vanished(const QByteArray& source) override {
        events << QString::fromUtf8("vanished " + source);
    }
    void emptySource(const QByteArray& source, const QByteArray& target) override {
        events << QString::fromUtf8("empty source " + source + " " + target);
    }
    void targetEntries(qint64 count) override {
        events << QStringLiteral("target entries %1").arg(count);
    }
    void leftovers(const QByteArray& folder) override {
        // Adds no line to events, so a test that compares only events does not notice leftovers.
        leftoverFolders << QString::fromUtf8(folder);
    }

    // An entry as the search saw it, a folder with what it saw inside.
    static QString seen(const TrashItem& item) {
        QString text = QStringLiteral("folder %1 mtime %2 bytes %3 fp %4 id %5")
                           .arg(item.folder)
                           .arg(item.mtime)
                           .arg(item.bytes)
                           .arg(item.fingerprint)
                           .arg(id(item.id));
        // A folder whose content was read but is empty ends in " []", one that was not read has no
        // brackets. Each inner item is written as its path, a colon and its own seen() text, so
        // the recursion goes as deep as the recorded tree. The order of the inner items is kept
        // and counts in a comparison.
        if (item.contentSeen) {
            QStringList inside;
            for (const TrashItem& in : item.inside)
                inside << QString::fromUtf8(in.path) + QStringLiteral(": ") + seen(in);
            text += QStringLiteral(" [") + inside.join(QStringLiteral("; ")) + u']';
        }
        return text;
    }
    // Device 5 and inode 17 give "5:17"; a missing identity gives "none", so it cannot be mistaken
    // for one made of zeros.
    static QString id(const std::optional<FolderIdentity>& id) {
        return id ? QStringLiteral("%1:%2").arg(id->dev).arg(id->ino) : QStringLiteral("none");
    }
};
