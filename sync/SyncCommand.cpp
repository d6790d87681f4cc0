// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncCommand.h"

#include "catalogue/FileNameFilter.h"
#include "options/OvnError.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/SettingsFolder.h"
#include "session/ComparisonSession.h"
#include "session/ProfileSettings.h"
#include "shellops/ShellOps.h"
#include "sync/Console.h"
#include "sync/StopRequest.h"
#include "sync/SyncProgress.h"
#include "sync/SyncReport.h"
#include "sync/SyncResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Input the sync cannot work with: exit code 2.
class BadInput : public OvnError {
public:
    using OvnError::OvnError;
};

QString noProfileYet(const QString& file) {
    return ProfileStore::ProfNotExists() + QStringLiteral("\r\n") + QDir::toNativeSeparators(file);
}

} // namespace

int SyncCommand::run() {
    try {
        const Profile profile = storedProfile();
        if (const auto missing = ProfileSettings::missingFolder(profile))
            throw BadInput(missing->message());
        // The window finds a bad filter at the first file it reads; here it
        // is refused before anything is read.
        try {
            FileNameFilter(profile.filter).matches(QByteArrayView());
        } catch (const OvnError& e) {
            throw BadInput(
                PascalFormat(
                    QCoreApplication::translate(
                        "ordovinsync", "Der Filter „%s“ des Profils ist ungültig:", "bad_filter"),
                    {profile.filter}) +
                QStringLiteral("\r\n") + e.message());
        }
        SyncResult result;
        result.profile = profile.name;
        result.from = m_options.from;
        result.dryRun = m_options.dryRun;
        searchAndCopy(profile, result);
        SyncReport::print(result, m_options.json);
        return result.exitCode();
    } catch (const BadInput& e) {
        Console::message(e.message());
        return 2;
    } catch (const std::exception& e) {
        // Whatever it was, the run did not get through.
        Console::message(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

Profile SyncCommand::storedProfile() const {
    const QString file =
        SettingsFolder::file(SettingsFolder::path(), ProgramOptions::ProfilDatei());
    if (file.isEmpty() || !QFileInfo::exists(file))
        throw BadInput(noProfileYet(file));
    ProfileStore store;
    store.setReadOnly(true);
    store.setProfilDatei(file);
    try {
        if (!store.load())
            throw BadInput(noProfileYet(file));
    } catch (const BadInput&) {
        throw;
    } catch (const OvnError& e) {
        throw BadInput(ProfileStore::ProfilErrLoad() + QStringLiteral("\r\n") + e.message());
    }
    QList<Profile> named;
    QStringList names;
    for (const Profile& p : std::as_const(ProfArr)) {
        names << p.name;
        if (p.name == m_options.profile)
            named << p;
    }
    if (named.size() > 1)
        throw BadInput(PascalFormat(
            QCoreApplication::translate(
                "ordovinsync",
                "%d Profile heißen „%s“. Bitte geben Sie ihnen im Fenster verschiedene Namen.",
                "profile_ambiguous"),
            {QString::number(named.size()), m_options.profile}));
    if (named.isEmpty()) {
        QString text =
            PascalFormat(QCoreApplication::translate("ordovinsync", "Es gibt kein Profil „%s“.",
                                                     "no_such_profile"),
                         {m_options.profile});
        names.removeDuplicates();
        if (!names.isEmpty())
            text += QStringLiteral("\r\n") +
                    PascalFormat(QCoreApplication::translate(
                                     "ordovinsync", "Vorhandene Profile: %s", "existing_profiles"),
                                 {names.join(QStringLiteral(", "))});
        throw BadInput(text);
    }
    return named.constFirst();
}

VersionRules SyncCommand::versionRules() const {
    VersionRules rules;
    if (m_options.noVersions) {
        rules.keep = VersionRules::Drop;
    } else if (!m_options.versionsFolder.isEmpty()) {
        // One folder per run, named by its start, below the folder given.
        rules.keep = VersionRules::Folder;
        rules.folder = QFile::encodeName(QDir(m_options.versionsFolder).absolutePath()) + '/' +
                       m_started.toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss")).toLatin1();
    }
    return rules;
}

void SyncCommand::searchAndCopy(const Profile& profile, SyncResult& result) const {
    const Side from = m_options.from;
    ComparisonSession session;
    // As the window shows them, each side's own error first; the filter was
    // checked, so what is left is a name the expression cannot be matched on.
    const QStringList errors = session.load(ProfileSettings::settings(profile, m_options.hidden));
    if (!errors.isEmpty())
        throw BadInput(errors.join(QStringLiteral("\r\n")));
    result.unreadable << session.takeUnreadableReport();

    SyncProgress progress(Console::errorIsTerminal());
    try {
        session.search(from, &progress);
    } catch (const OvnError& e) {
        throw BadInput(e.message());
    }
    Console::progress(QString());
    result.unreadable << session.takeUnreadableReport();
    result.sourceRoot = session.rows().rootPath(from);
    result.targetRoot = session.rows().rootPath(opposite(from));
    for (const QByteArray& path : session.skippedSpecialFiles(from))
        result.specialFiles.append(ProgramOptions::RelativePath(path, result.sourceRoot));
    for (const RowPair* row : session.conflicts()) {
        SyncFile file;
        file.source = session.rows().allPath(row, from);
        file.target = session.rows().allPath(row, opposite(from));
        file.relativePath = ProgramOptions::RelativePath(file.source, result.sourceRoot);
        file.bytes = row->nd[from].bytes;
        file.reason = ComparisonSession::conflictReason();
        result.conflicts.append(file);
    }

    CopyPlan plan;
    try {
        plan = session.planCopy(from, m_options.allowNewer);
    } catch (const OvnError& e) {
        result.refusal = e.message();
        return;
    }
    TrashPlan trash;
    if (m_options.mirror) {
        result.mirror = true;
        trash = session.planTrash(opposite(from), session.oneSideOnlyRows(opposite(from)));
        for (const TrashItem& item : std::as_const(trash.items)) {
            SyncTrash t;
            t.path = item.path;
            t.folder = item.folder;
            t.relativePath = ProgramOptions::RelativePath(item.path, result.targetRoot);
            if (item.folder)
                t.relativePath += '/';
            result.trash.append(t);
        }
    }
    // The plan follows the selected files in tree order, one item each.
    const std::vector<RowPair*> rows = session.selectedFiles(from);
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        const CopyItem& item = plan.items[i];
        const qint64 bytes = size_t(i) < rows.size() ? rows[size_t(i)]->nd[from].bytes : 0;
        SyncFile file;
        file.source = item.source;
        file.target = item.target;
        file.relativePath = ProgramOptions::RelativePath(item.source, result.sourceRoot);
        file.bytes = bytes;
        result.files.append(file);
    }
    if (m_options.dryRun)
        return;

    const StopRequest stop;
    if (!plan.items.isEmpty()) {
        ShellCopyItems(plan,
                       CopyRules(m_options.allowNewer, m_options.allowReadOnly, versionRules()),
                       progress);
        result.takeCopyOutcome(progress.filesStarted(), progress.failures(), progress.stopped());
        // Also a stop that came after the last file began, while the copies
        // were flushed and put in place: the run was asked to end early.
        result.stopAsked = StopRequest::asked();
    }
    if (trash.items.isEmpty())
        return;
    // After the copies, and only after all of them: a stopped run takes nothing away.
    if (result.stopAsked) {
        result.takeTrashOutcome(0, {});
        return;
    }
    ShellTrashItems(trash, progress);
    result.stopAsked = StopRequest::asked();
    result.takeTrashOutcome(progress.filesStarted(), progress.failures());
}
