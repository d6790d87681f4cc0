// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/LastRunFile.h"

#include "base/MessageTexts.h"
#include "base/OvnError.h"
#include "base/StateFolder.h"
#include "fs/AtomicFileWrite.h"
#include "fs/PathFolders.h"
#include "fs/RegularFileRead.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>

namespace {

// A record holds its counts and the marks of its conflicts; a file far
// larger is none.
constexpr qint64 kLimit = qint64(64) << 20;

// Makes folder readable by its owner alone where it is new.
void makePrivate(const QString& folder) {
    if (const Result<void> made = PathFolders::makePrivate(QFile::encodeName(folder)); !made)
        throw OvnError(fileErrorMessage(folder, made.error().text()));
}

} // namespace

QString LastRunFile::folder() {
    const QString state = StateFolder::path();
    if (state.isEmpty())
        return QString();
    return state + QDir::separator() + QStringLiteral("last-run");
}

QString LastRunFile::path(const QString& profile) {
    const QString dir = folder();
    if (dir.isEmpty())
        return QString();
    // Lower-case letters, digits and "-" as they are, a capital as "^" and
    // its small letter (names that differ in case stay apart on any disk),
    // every other byte as "%xx": no "/", no leading ".". A name too long for
    // a file name keeps its start and gets a hash of the whole; the record
    // names its profile, so two names never share one.
    const QByteArray utf8 = profile.toUtf8();
    QByteArray name;
    for (const char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            name += c;
        else if (c >= 'A' && c <= 'Z')
            name += QByteArray("^") + char(c - 'A' + 'a');
        else
            name += QByteArray("%") + QByteArray(1, c).toHex();
    }
    if (name.size() > 160)
        name = name.left(100) + '+' +
               QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(32);
    return dir + QDir::separator() + QString::fromLatin1(name) + QStringLiteral(".json");
}

std::optional<LastRun> LastRunFile::read(const QString& profile) {
    const QString file = path(profile);
    if (file.isEmpty())
        return std::nullopt;
    const RegularFileRead read = RegularFileRead::of(file, kLimit);
    if (read.outcome != RegularFileRead::Read)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes);
    if (!document.isObject())
        return std::nullopt;
    LastRun run = LastRun::fromJson(document.object());
    if (run.profile != profile || !run.started.isValid())
        return std::nullopt;
    return run;
}

void LastRunFile::write(const LastRun& run) {
    const QString file = path(run.profile);
    if (file.isEmpty())
        throw OvnError(MessageTexts::settingsFolderFailed());
    const QString dir = folder();
    const QString program = QFileInfo(dir).absolutePath();
    if (const Result<void> made =
            PathFolders::make(QFile::encodeName(QFileInfo(program).absolutePath()));
        !made)
        throw OvnError(fileErrorMessage(program, made.error().text()));
    makePrivate(program);
    makePrivate(dir);
    writeFileAtomically(file, QJsonDocument(run.toJson()).toJson(QJsonDocument::Indented));
}
