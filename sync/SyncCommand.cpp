// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncCommand.h"

#include "base/OvnError.h"
#include "base/Placeholders.h"
#include "base/ProgramInfo.h"
#include "base/SettingsFolder.h"
#include "catalogue/FileNameFilter.h"
#include "fileops/FileOperations.h"
#include "journal/RunJournal.h"
#include "profiles/LastRunFile.h"
#include "profiles/LastRunText.h"
#include "session/ComparisonSession.h"
#include "session/PlanWalk.h"
#include "session/ProfileSettings.h"
#include "sync/Console.h"
#include "sync/EscapedText.h"
#include "sync/LastRunRecorder.h"
#include "sync/StopRequest.h"
#include "sync/SyncPlanner.h"
#include "sync/SyncProgress.h"
#include "sync/SyncReport.h"
#include "sync/SyncUndo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Input the sync cannot work with: exit code 2. The code names it for scripts.
class BadInput : public OvnError {
public:
    BadInput(const QByteArray& code, const QString& message) : OvnError(message), m_code(code) {}
    const QByteArray& code() const { return m_code; }

private:
    QByteArray m_code;
};

QString noProfileYet(const QString& file) {
    return ProfileStore::noProfiles() + QStringLiteral("\r\n") +
           EscapedText::name(QDir::toNativeSeparators(file));
}

} // namespace

int SyncCommand::run() {
    if (m_options.listProfiles)
        return listProfiles();
    if (m_options.lastRun)
        return showLastRun();
    if (m_options.runs || m_options.undo)
        return undoOrRuns();
    SyncReport report(m_options);
    LastRunRecorder recorder(m_options);
    // The record of the run for the window: one that cannot be kept is
    // told and makes the run incomplete, or the window would show the last.
    const auto recorded = [&](const QString& why) {
        if (!why.isEmpty())
            report.otherFailure(why);
    };
    const auto failed = [&](int exitCode, const QByteArray& code, const QString& message) {
        LastRun outcome;
        report.fillRecord(outcome);
        outcome.exitCode = exitCode;
        outcome.firstFailure =
            QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (const QString why = recorder.end(outcome, false); !why.isEmpty())
            Console::message(why);
        return report.fail(exitCode, code, message);
    };
    // Installed before the comparison, and kept until the end is told: a
    // signal in the last moments must not take the summary away.
    std::optional<StopRequest> stop;
    try {
        report.open(m_options.profile);
        recorded(recorder.begin());
        const Profile profile = m_options.withoutProfile() ? givenFolders() : storedProfile();
        if (auto unusable = ProfileSettings::unusableFolder(profile)) {
            unusable->path = EscapedText::name(unusable->path);
            // A folder there but unreadable (an I/O error) is no bad input.
            if (unusable->error != 0)
                return failed(1, "unreadable-folder", unusable->message());
            throw BadInput(unusable->relative ? "relative-folder" : "missing-folder",
                           unusable->message());
        }
        // The window finds a bad filter at the first file it reads; here it
        // is refused before anything is read.
        try {
            FileNameFilter(profile.filter).matches(QByteArrayView());
        } catch (const OvnError& e) {
            throw BadInput(
                "bad-filter",
                fillPlaceholders(
                    m_options.withoutProfile()
                        ? QCoreApplication::translate(
                              "ordovinsync", "Der Filter „%s“ ist ungültig:", "bad_given_filter")
                        : QCoreApplication::translate(
                              "ordovinsync",
                              "Der Filter „%s“ des Profils ist ungültig:", "bad_filter"),
                    {EscapedText::name(profile.filter)}) +
                    QStringLiteral("\r\n") + e.message());
        }
        searchAndCopy(profile, report, recorder, stop);
        LastRun outcome;
        report.fillRecord(outcome);
        recorded(recorder.end(outcome, !StopRequest::asked()));
        return report.finish();
    } catch (const BadInput& e) {
        return failed(2, e.code(), e.message());
    } catch (const std::exception& e) {
        // Whatever it was, the run did not get through.
        return failed(1, "failure", QString::fromLocal8Bit(e.what()));
    }
}

Profile SyncCommand::givenFolders() const {
    // As a profile would name them, relative ones taken from the working
    // folder as the system takes them.
    Profile profile;
    profile.left = ProfileSettings::absoluteFolder(m_options.left);
    profile.right = ProfileSettings::absoluteFolder(m_options.right);
    profile.filter = m_options.filter;
    return profile;
}

ProfileList SyncCommand::storedProfiles() const {
    const QString file =
        SettingsFolder::file(SettingsFolder::path(), ProgramInfo::profilesFileName());
    if (file.isEmpty() || !QFileInfo::exists(file))
        throw BadInput("no-profile-file", noProfileYet(file));
    ProfileStore store;
    store.setReadOnly(true);
    store.setFileName(file);
    try {
        if (!store.load())
            throw BadInput("no-profile-file", noProfileYet(file));
    } catch (const BadInput&) {
        throw;
    } catch (const OvnError& e) {
        throw BadInput("profile-file-error",
                       ProfileStore::loadFailed() + QStringLiteral("\r\n") + e.message());
    }
    return store.profiles();
}

Profile SyncCommand::storedProfile() const {
    QList<Profile> named;
    QStringList names;
    for (const Profile& p : storedProfiles()) {
        names << p.name;
        if (p.name == m_options.profile)
            named << p;
    }
    if (named.size() > 1)
        throw BadInput(
            "ambiguous-profile",
            fillPlaceholders(
                QCoreApplication::translate(
                    "ordovinsync",
                    "%d Profile heißen „%s“. Bitte geben Sie ihnen im Fenster verschiedene Namen.",
                    "profile_ambiguous"),
                {QString::number(named.size()), EscapedText::name(m_options.profile)}));
    if (named.isEmpty()) {
        QString text =
            fillPlaceholders(QCoreApplication::translate("ordovinsync", "Es gibt kein Profil „%s“.",
                                                         "no_such_profile"),
                             {EscapedText::name(m_options.profile)});
        names.removeDuplicates();
        for (QString& name : names)
            name = EscapedText::name(name);
        if (!names.isEmpty())
            text +=
                QStringLiteral("\r\n") +
                fillPlaceholders(QCoreApplication::translate(
                                     "ordovinsync", "Vorhandene Profile: %s", "existing_profiles"),
                                 {names.join(QStringLiteral(", "))});
        throw BadInput("no-such-profile", text);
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

int SyncCommand::listProfiles() const {
    try {
        // No profile file yet: no profiles.
        const QString file =
            SettingsFolder::file(SettingsFolder::path(), ProgramInfo::profilesFileName());
        if (!file.isEmpty() && QFileInfo::exists(file))
            for (const Profile& p : storedProfiles())
                Console::out((p.name + u'\n').toUtf8());
        return 0;
    } catch (const BadInput& e) {
        Console::message(e.message());
        return 2;
    }
}

int SyncCommand::showLastRun() const {
    const std::optional<LastRun> last = LastRunFile::read(m_options.profile);
    // The notice of a failed service run (OnFailure=) names the run: a
    // record of another run is not this one's.
    const QString failedRun = qEnvironmentVariable("MONITOR_INVOCATION_ID");
    QStringList lines;
    if (!failedRun.isEmpty() && (!last || last->invocation != failedRun))
        lines = LastRunText::withoutRecord(m_options.profile, failedRun);
    else if (last)
        lines = LastRunText::lines(*last);
    if (lines.isEmpty()) {
        Console::message(fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync", "Von „%s“ ist kein Lauf ohne Fenster bekannt.", "no_last_run"),
            {m_options.profile}));
        return 1;
    }
    Console::out((lines.join(u'\n') + u'\n').toUtf8());
    return 0;
}

int SyncCommand::undoOrRuns() const {
    try {
        const Profile profile = m_options.withoutProfile() ? givenFolders() : storedProfile();
        const SyncUndo undo(m_options, profile);
        return m_options.runs ? undo.listRuns() : undo.undo();
    } catch (const BadInput& e) {
        Console::message(e.message());
        return 2;
    } catch (const std::exception& e) {
        Console::message(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

void SyncCommand::searchAndCopy(const Profile& profile, SyncReport& report,
                                LastRunRecorder& recorder, std::optional<StopRequest>& stop) const {
    // Compared and copied folder by folder, as the walk goes: the run keeps
    // the folders on its way and the copies under way, not the trees.
    SessionSettings settings = ProfileSettings::settings(profile, m_options.hidden);
    settings.exclusions << m_options.exclusions;
    // The run's own files are no data, wherever they lie.
    if (!m_options.versionsFolder.isEmpty())
        settings.ownPaths << QFile::encodeName(QDir(m_options.versionsFolder).absolutePath());
    if (!m_options.logFile.isEmpty())
        settings.ownPaths << QFile::encodeName(QFileInfo(m_options.logFile).absoluteFilePath());
    PlanWalk walk(settings);
    // As the window shows them, each side's own error first; the filter was
    // checked, so what is left is a name the expression cannot be matched on.
    const QStringList errors = walk.begin();
    if (!errors.isEmpty())
        throw BadInput("filter-error", errors.join(QStringLiteral("\r\n")));

    SyncProgress progress(Console::errorIsTerminal() && !m_options.quiet());
    CopyRules rules(m_options.allowNewer, m_options.allowReadOnly, versionRules());
    rules.times = settings.times;
    SyncPlanner planner(m_options, rules, report, progress);
    planner.setConflictMemory(&recorder.conflicts());
    // Every change is written down as it is made, so that the run can be undone.
    std::optional<RunJournal> journal;
    if (!m_options.dryRun) {
        RunHeader header;
        header.started = m_started;
        header.program = QStringLiteral("ordovin-sync");
        header.kind = RunHeader::Sync;
        header.profile = m_options.profile;
        header.left = QFile::encodeName(profile.left);
        header.right = QFile::encodeName(profile.right);
        header.side = opposite(m_options.from);
        journal.emplace(header);
        progress.setChangeLog(&*journal);
        planner.setJournal(&*journal);
    }
    // Ends the journal as the run ends; one that could not be kept makes
    // the run incomplete.
    const auto endJournal = [&] {
        if (!journal)
            return;
        journal->finish(StopRequest::asked()     ? RunJournal::Outcome::Stopped
                        : report.exitCode() == 0 ? RunJournal::Outcome::Done
                                                 : RunJournal::Outcome::Incomplete);
        if (const QString why = journal->failure(); !why.isEmpty())
            report.otherFailure(why);
    };
    // A signal ends the comparison between two folders; a real run then
    // finishes the file under way and puts in place what it began.
    stop.emplace();
    progress.stopWhenAsked();
    bool compared = false;
    try {
        compared = walk.walk(m_options.from, planner, m_options.mirror, &progress);
    } catch (const OvnError& e) {
        // What was begun is put in place and told before the run ends.
        Console::progress(QString());
        planner.finish(true);
        endJournal();
        throw BadInput("filter-error", e.message());
    }
    if (compared)
        progress.planKnown();
    planner.finish(StopRequest::asked());
    Console::progress(QString());
    // A dry run that compared everything lacks nothing.
    if (!compared || (StopRequest::asked() && !m_options.dryRun))
        report.stopAsked(!compared);
    endJournal();
}
