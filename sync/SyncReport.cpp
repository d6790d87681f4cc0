// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncReport.h"

#include "catalogue/SizeFormatter.h"
#include "options/PascalFormat.h"
#include "sync/Console.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void SyncReport::print(const SyncResult& result, bool asJson) {
    printMessages(result);
    if (asJson) {
        Console::out(json(result));
    } else if (result.dryRun) {
        QByteArray list;
        for (const SyncFile& f : result.files)
            list += f.relativePath + '\n';
        for (const SyncTrash& t : result.trash)
            list += "- " + t.relativePath + '\n';
        Console::out(list);
    }
}

void SyncReport::printMessages(const SyncResult& result) {
    if (!result.unreadable.isEmpty())
        Console::message(QCoreApplication::translate("ovnmainfrm",
                                                     "Diese Ordner konnten nicht gelesen werden:",
                                                     "rs_ordner_nicht_lesbar") +
                         QStringLiteral("\n") + result.unreadable.join(u'\n'));
    if (!result.refusal.isEmpty())
        Console::message(result.refusal);
    if (!result.specialFiles.isEmpty()) {
        QStringList names;
        for (const QByteArray& rel : result.specialFiles)
            names << QFile::decodeName(rel);
        Console::message(
            QCoreApplication::translate(
                "ordovinsync",
                "Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:", "special_files") +
            QStringLiteral("\n") + names.join(u'\n'));
    }
    QStringList notCopied;
    for (const SyncFile& f : result.conflicts)
        notCopied << QFile::decodeName(f.relativePath) + QStringLiteral(" — ") + f.reason;
    for (const SyncFile& f : result.files)
        if (!result.dryRun && !f.copied)
            notCopied << QFile::decodeName(f.relativePath) + QStringLiteral(" — ") + f.reason;
    notCopied << result.otherFailures;
    if (!notCopied.isEmpty())
        Console::message(
            QCoreApplication::translate("ordovinsync", "Nicht kopiert:", "not_copied") +
            QStringLiteral("\n") + notCopied.join(u'\n'));
    QStringList notTrashed;
    for (const SyncTrash& t : result.trash)
        if (!result.dryRun && !t.trashed)
            notTrashed << QFile::decodeName(t.relativePath) + QStringLiteral(" — ") + t.reason;
    if (!notTrashed.isEmpty())
        Console::message(QCoreApplication::translate(
                             "ordovinsync", "Nicht in den Papierkorb verschoben:", "not_trashed") +
                         QStringLiteral("\n") + notTrashed.join(u'\n'));
    if (result.stopAsked)
        Console::message(QCoreApplication::translate(
            "ordovinsync",
            "Auf Anfrage angehalten (SIGINT oder SIGTERM): begonnene Dateien sind an ihrem "
            "Platz, keine weitere wurde begonnen.",
            "stop_asked"));
    Console::message(summary(result));
    if (result.mirror && !result.trash.isEmpty())
        Console::message(PascalFormat(
            result.dryRun
                ? QCoreApplication::translate("ordovinsync",
                                              "Probelauf: %d Einträge, die nur im Ziel stehen, "
                                              "kämen in den Papierkorb.",
                                              "dry_run_trash")
                : QCoreApplication::translate(
                      "ordovinsync",
                      "%d von %d Einträgen, die nur im Ziel standen, in den Papierkorb verschoben.",
                      "trashed"),
            result.dryRun ? QStringList{QString::number(result.trash.size())}
                          : QStringList{QString::number(result.trashedEntries()),
                                        QString::number(result.trash.size())}));
}

QString SyncReport::summary(const SyncResult& result) {
    if (result.files.isEmpty() && result.refusal.isEmpty() && result.trash.isEmpty())
        return QCoreApplication::translate("ordovinsync", "Nichts zu kopieren.", "nothing_to_copy");
    const bool left = result.from == Side::Left;
    if (result.dryRun)
        return PascalFormat(
            left ? QCoreApplication::translate(
                       "ordovinsync",
                       "Probelauf: %d Dateien, %s Bytes, würden von links nach rechts kopiert.",
                       "dry_run_left")
                 : QCoreApplication::translate(
                       "ordovinsync",
                       "Probelauf: %d Dateien, %s Bytes, würden von rechts nach links kopiert.",
                       "dry_run_right"),
            {QString::number(result.files.size()), FormatSize(result.plannedBytes())});
    return PascalFormat(
        left ? QCoreApplication::translate(
                   "ordovinsync", "%d von %d Dateien von links nach rechts kopiert, %s Bytes.",
                   "copied_left")
             : QCoreApplication::translate(
                   "ordovinsync", "%d von %d Dateien von rechts nach links kopiert, %s Bytes.",
                   "copied_right"),
        {QString::number(result.copiedFiles()), QString::number(result.files.size()),
         FormatSize(result.copiedBytes())});
}

QByteArray SyncReport::json(const SyncResult& result) {
    QJsonArray files;
    for (const SyncFile& f : result.files) {
        QJsonObject file{{QStringLiteral("relativePath"), QFile::decodeName(f.relativePath)},
                         {QStringLiteral("source"), QFile::decodeName(f.source)},
                         {QStringLiteral("target"), QFile::decodeName(f.target)},
                         {QStringLiteral("bytes"), f.bytes}};
        if (!result.dryRun) {
            file.insert(QStringLiteral("copied"), f.copied);
            if (!f.copied)
                file.insert(QStringLiteral("reason"), f.reason);
        }
        files.append(file);
    }
    QJsonArray conflicts;
    for (const SyncFile& f : result.conflicts)
        conflicts.append(
            QJsonObject{{QStringLiteral("relativePath"), QFile::decodeName(f.relativePath)},
                        {QStringLiteral("source"), QFile::decodeName(f.source)},
                        {QStringLiteral("target"), QFile::decodeName(f.target)},
                        {QStringLiteral("bytes"), f.bytes},
                        {QStringLiteral("reason"), f.reason}});
    QJsonArray trash;
    for (const SyncTrash& t : result.trash) {
        QJsonObject entry{{QStringLiteral("relativePath"), QFile::decodeName(t.relativePath)},
                          {QStringLiteral("path"), QFile::decodeName(t.path)},
                          {QStringLiteral("folder"), t.folder}};
        if (!result.dryRun) {
            entry.insert(QStringLiteral("trashed"), t.trashed);
            if (!t.trashed)
                entry.insert(QStringLiteral("reason"), t.reason);
        }
        trash.append(entry);
    }
    QJsonObject counts{{QStringLiteral("files"), int(result.files.size())},
                       {QStringLiteral("bytes"), result.plannedBytes()},
                       {QStringLiteral("conflicts"), int(result.conflicts.size())},
                       {QStringLiteral("unreadableFolders"), int(result.unreadable.size())}};
    if (result.mirror) {
        counts.insert(QStringLiteral("trash"), int(result.trash.size()));
        if (!result.dryRun)
            counts.insert(QStringLiteral("trashed"), result.trashedEntries());
    }
    if (!result.dryRun) {
        counts.insert(QStringLiteral("copied"), result.copiedFiles());
        counts.insert(QStringLiteral("copiedBytes"), result.copiedBytes());
        counts.insert(QStringLiteral("notCopied"), result.notCopiedFiles());
    }
    QJsonObject doc{
        {QStringLiteral("profile"), result.profile},
        {QStringLiteral("from"),
         result.from == Side::Left ? QStringLiteral("left") : QStringLiteral("right")},
        {QStringLiteral("sourceRoot"), QFile::decodeName(result.sourceRoot)},
        {QStringLiteral("targetRoot"), QFile::decodeName(result.targetRoot)},
        {QStringLiteral("dryRun"), result.dryRun},
        {QStringLiteral("stopped"), result.stopAsked},
        {QStringLiteral("files"), files},
        {QStringLiteral("conflicts"), conflicts},
        {QStringLiteral("unreadableFolders"), QJsonArray::fromStringList(result.unreadable)},
        {QStringLiteral("counts"), counts},
        {QStringLiteral("exitCode"), result.exitCode()}};
    if (!result.refusal.isEmpty())
        doc.insert(QStringLiteral("refusal"), result.refusal);
    if (result.mirror)
        doc.insert(QStringLiteral("trash"), trash);
    if (!result.specialFiles.isEmpty()) {
        QJsonArray special;
        for (const QByteArray& rel : result.specialFiles)
            special.append(QFile::decodeName(rel));
        doc.insert(QStringLiteral("specialFiles"), special);
    }
    if (!result.otherFailures.isEmpty())
        doc.insert(QStringLiteral("otherFailures"),
                   QJsonArray::fromStringList(result.otherFailures));
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}
