// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "profiles/ProfileStore.h"
#include "sync/StopRequest.h"
#include "sync/SyncOptions.h"

#include <QDateTime>
#include <optional>
#include <utility>

class LastRunRecorder;
class SyncReport;

// One unattended run of a stored profile (or of two folders given on the
// command line, checked as a profile's): what "suchen" under one side and
// then "kopieren" do in the window, with the same rules and refusals, the
// outcome reported on the console (see SyncReport) and, for a stored
// profile, recorded for the window (LastRunRecorder). The profile file is
// only read; the settings folder is neither written nor created.
class SyncCommand {
public:
    explicit SyncCommand(SyncOptions options) : m_options(std::move(options)) {}

    // The exit code: 0 when everything was copied or nothing was to do;
    // 1 when a file was not copied, a folder could not be read, a mirror
    // was held back or the run's temporary files failed; 24 when only
    // source entries vanished while they were read; 2 for bad input (no
    // such profile, a missing folder, a bad filter, an unreadable profile
    // file), with a message on standard error. A log file that cannot be
    // opened is told and the run goes on (1 at the end). A failure the run
    // did not foresee is reported and counts as 1.
    int run();

private:
    int listProfiles() const;
    int showLastRun() const;
    int undoOrRuns() const;
    // The stored profiles; throws BadInput where they cannot be read.
    ProfileList storedProfiles() const;
    Profile storedProfile() const;
    // The folders and the filter given instead of a profile.
    Profile givenFolders() const;
    // Installs stop before the comparison; it outlives the call.
    void searchAndCopy(const Profile& profile, SyncReport& report, LastRunRecorder& recorder,
                       std::optional<StopRequest>& stop) const;
    VersionRules versionRules() const;

    SyncOptions m_options;
    QDateTime m_started = QDateTime::currentDateTime();
};
