// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/OperationFailure.h"

// Gives each failure code a fixed word that does not depend on the enumerators' order or on the
// translated reason, and tells whether a list of failures holds one that fails the copy.
const char* failureCodeName(FailureCode code) {
    switch (code) {
    case FailureCode::WriteError:
        return "write-error";
    case FailureCode::Unreadable:
        return "unreadable";
    case FailureCode::TargetAppeared:
        return "target-appeared";
    case FailureCode::TargetNewer:
        return "target-newer";
    case FailureCode::TargetReadOnly:
        return "target-read-only";
    case FailureCode::TargetChanged:
        return "target-changed";
    case FailureCode::SourceChanged:
        return "source-changed";
    case FailureCode::NotRegularFile:
        return "not-regular-file";
    case FailureCode::LinkInTarget:
        return "link-in-target";
    case FailureCode::OutsideTarget:
        return "outside-target";
    case FailureCode::TargetRootGone:
        return "target-root-gone";
    case FailureCode::LinkInSource:
        return "link-in-source";
    case FailureCode::NoTrashForOldVersion:
        return "no-trash-for-old-version";
    case FailureCode::OldVersionNotKept:
        return "old-version-not-kept";
    case FailureCode::SharedTarget:
        return "shared-target";
    case FailureCode::NoTrash:
        return "no-trash";
    case FailureCode::LinkNotHeld:
        return "link-not-held";
    case FailureCode::ChangedSinceRun:
        return "changed-since-run";
    case FailureCode::PlaceTaken:
        return "place-taken";
    case FailureCode::KeptVersionGone:
        return "kept-version-gone";
    case FailureCode::NoKeptVersion:
        return "no-kept-version";
    }
    // Reached only by a value that is none of the enumerators. As the switch has no default,
    // compilers can warn of an enumerator without a case.
    return "write-error";
}

// Notes alone do not count: a list holding only LinkNotHeld entries gives false, as an empty one
// does, so a list with entries need not mean a failed copy.
bool anyFailure(const OperationFailures& failures) {
    for (const OperationFailure& f : failures)
        if (isFailure(f))
            return true;
    return false;
}
