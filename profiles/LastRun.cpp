// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/LastRun.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// Turns the record of a run into a JSON object and back under the same keys. An invalid time is
// written as an empty string and reads back as invalid, so ended() gives the same answer after the
// round trip. Reading never fails: a missing or mistyped value takes a default, and
// LastRunFile::read then rejects a record whose profile differs or whose start is invalid.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

// An empty, malformed or non-string value gives an invalid time. What timeText wrote ends in "Z"
// and so comes back as UTC, cut to whole seconds.
QDateTime timeOf(const QJsonValue& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

} // namespace

QJsonObject LastRun::toJson() const {
    // A QSet iterates in no fixed order, hence the copy into a list that can be sorted.
    QList<QByteArray> marks(conflictMarks.begin(), conflictMarks.end());
    // The same set gives the same file.
    std::sort(marks.begin(), marks.end());
    QJsonArray markArray;
    for (const QByteArray& mark : marks)
        markArray.append(QString::fromLatin1(mark));
    return QJsonObject{
        {QStringLiteral("profile"), profile},
        {QStringLiteral("from"), fromLeft ? QStringLiteral("left") : QStringLiteral("right")},
        {QStringLiteral("started"), timeText(started)},
        {QStringLiteral("finished"), timeText(finished)},
        {QStringLiteral("exitCode"), exitCode},
        {QStringLiteral("planned"), planned},
        {QStringLiteral("copied"), copied},
        {QStringLiteral("notCopied"), notCopied},
        {QStringLiteral("trashed"), trashed},
        {QStringLiteral("notTrashed"), notTrashed},
        {QStringLiteral("unreadableFolders"), unreadableFolders},
        {QStringLiteral("conflicts"), conflicts},
        {QStringLiteral("knownConflicts"), knownConflicts},
        {QStringLiteral("firstFailure"), firstFailure},
        {QStringLiteral("logFile"), logFile},
        {QStringLiteral("invocation"), invocation},
        {QStringLiteral("conflictMarks"), markArray}};
}

LastRun LastRun::fromJson(const QJsonObject& json) {
    LastRun run;
    run.profile = json.value(QStringLiteral("profile")).toString();
    // Anything but "right", a missing key included, means left, which is also the member's
    // default.
    run.fromLeft = json.value(QStringLiteral("from")).toString() != u"right";
    run.started = timeOf(json.value(QStringLiteral("started")));
    run.finished = timeOf(json.value(QStringLiteral("finished")));
    // A record without its exit code says nothing went well.
    run.exitCode = json.value(QStringLiteral("exitCode")).toInt(1);
    // A count that is missing or no whole number becomes 0.
    run.planned = json.value(QStringLiteral("planned")).toInt();
    run.copied = json.value(QStringLiteral("copied")).toInt();
    run.notCopied = json.value(QStringLiteral("notCopied")).toInt();
    run.trashed = json.value(QStringLiteral("trashed")).toInt();
    run.notTrashed = json.value(QStringLiteral("notTrashed")).toInt();
    run.unreadableFolders = json.value(QStringLiteral("unreadableFolders")).toInt();
    run.conflicts = json.value(QStringLiteral("conflicts")).toInt();
    run.knownConflicts = json.value(QStringLiteral("knownConflicts")).toInt();
    run.firstFailure = json.value(QStringLiteral("firstFailure")).toString();
    run.logFile = json.value(QStringLiteral("logFile")).toString();
    run.invocation = json.value(QStringLiteral("invocation")).toString();
    // Latin-1 maps each byte to one character and back, so the marks return byte for byte and
    // still match those of the next run.
    for (const QJsonValue& mark : json.value(QStringLiteral("conflictMarks")).toArray())
        run.conflictMarks.insert(mark.toString().toLatin1());
    return run;
}
