// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncCommand.h"

#include "catalogue/FileNameFilter.h"
#include "options/OvnError.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/SettingsFolder.h"
#include "session/ComparisonSession.h"
#include "session/PlanWalk.h"
#include "session/ProfileSettings.h"
#include "shellops/ShellOps.h"
#include "sync/Console.h"
#include "sync/EscapedText.h"
#include "sync/StopRequest.h"
#include "sync/SyncPlanner.h"
#include "sync/SyncProgress.h"
#include "sync/SyncReport.h"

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
    return ProfileStore::ProfNotExists() + QStringLiteral("\r\n") +
           EscapedText::name(QDir::toNativeSeparators(file));
}

} // namespace

int SyncCommand::run() {
    SyncReport report(m_options);
    // Installed before the comparison, and kept until the end is told: a
    // signal in the last moments must not take the summary away.
    std::optional<StopRequest> stop;
    try {
        report.open(m_options.profile);
        const Profile profile = m_options.withoutProfile() ? givenFolders() : storedProfile();
        if (auto missing = ProfileSettings::missingFolder(profile)) {
            missing->path = EscapedText::name(missing->path);
            throw BadInput("missing-folder", missing->message());
        }
        // The window finds a bad filter at the first file it reads; here it
        // is refused before anything is read.
        try {
            FileNameFilter(profile.filter).matches(QByteArrayView());
        } catch (const OvnError& e) {
            throw BadInput(
                "bad-filter",
                PascalFormat(
                    m_options.withoutProfile()
                        ? QCoreApplication::translate(
                              "ordovinsync", "Der Filter „%s“ ist ungültig:", "bad_given_filter")
                        : QCoreApplication::translate(
                              "ordovinsync",
                              "Der Filter „%s“ des Profils ist ungültig:", "bad_filter"),
                    {EscapedText::name(profile.filter)}) +
                    QStringLiteral("\r\n") + e.message());
        }
        searchAndCopy(profile, report, stop);
        return report.finish();
    } catch (const BadInput& e) {
        return report.fail(2, e.code(), e.message());
    } catch (const std::exception& e) {
        // Whatever it was, the run did not get through.
        return report.fail(1, "failure", QString::fromLocal8Bit(e.what()));
    }
}

Profile SyncCommand::givenFolders() const {
    // As a profile would name them: absolute, without a trailing separator.
    const auto absolute = [](const QString& dir) {
        return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    };
    Profile profile;
    profile.left = absolute(m_options.left);
    profile.right = absolute(m_options.right);
    profile.filter = m_options.filter;
    return profile;
}

Profile SyncCommand::storedProfile() const {
    const QString file =
        SettingsFolder::file(SettingsFolder::path(), ProgramOptions::ProfilDatei());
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
                       ProfileStore::ProfilErrLoad() + QStringLiteral("\r\n") + e.message());
    }
    QList<Profile> named;
    QStringList names;
    for (const Profile& p : store.profiles()) {
        names << p.name;
        if (p.name == m_options.profile)
            named << p;
    }
    if (named.size() > 1)
        throw BadInput(
            "ambiguous-profile",
            PascalFormat(
                QCoreApplication::translate(
                    "ordovinsync",
                    "%d Profile heißen „%s“. Bitte geben Sie ihnen im Fenster verschiedene Namen.",
                    "profile_ambiguous"),
                {QString::number(named.size()), EscapedText::name(m_options.profile)}));
    if (named.isEmpty()) {
        QString text =
            PascalFormat(QCoreApplication::translate("ordovinsync", "Es gibt kein Profil „%s“.",
                                                     "no_such_profile"),
                         {EscapedText::name(m_options.profile)});
        names.removeDuplicates();
        for (QString& name : names)
            name = EscapedText::name(name);
        if (!names.isEmpty())
            text += QStringLiteral("\r\n") +
                    PascalFormat(QCoreApplication::translate(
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

void SyncCommand::searchAndCopy(const Profile& profile, SyncReport& report,
                                std::optional<StopRequest>& stop) const {
    // Compared and copied folder by folder, as the walk goes: the run keeps
    // the folders on its way and the copies under way, not the trees.
    SessionSettings settings = ProfileSettings::settings(profile, m_options.hidden);
    settings.exclusions << m_options.exclusions;
    PlanWalk walk(settings);
    // As the window shows them, each side's own error first; the filter was
    // checked, so what is left is a name the expression cannot be matched on.
    const QStringList errors = walk.begin();
    if (!errors.isEmpty())
        throw BadInput("filter-error", errors.join(QStringLiteral("\r\n")));

    SyncProgress progress(Console::errorIsTerminal() && !m_options.quiet());
    SyncPlanner planner(m_options,
                        CopyRules(m_options.allowNewer, m_options.allowReadOnly, versionRules()),
                        report, progress);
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
        throw BadInput("filter-error", e.message());
    }
    if (compared)
        progress.planKnown();
    planner.finish(StopRequest::asked());
    Console::progress(QString());
    // A dry run that compared everything lacks nothing.
    if (!compared || (StopRequest::asked() && !m_options.dryRun))
        report.stopAsked(!compared);
}
