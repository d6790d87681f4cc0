// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/FolderRules.h"

namespace FolderRules {

// Case is ignored as soon as one of three flags asks for it: with ignoreCase false, a left folder
// that ignores case and a right one that does not, Notes.txt still pairs with notes.txt.
NameMatch nameMatch(const PerSide<FolderStatus>& status, bool ignoreCase) {
    return ignoreCase || status[Side::Left].ignoresCase || status[Side::Right].ignoresCase
               ? NameMatch::IgnoreAsciiCase
               : NameMatch::ExactBytes;
}

// The two chains are joined without dropping duplicates, so a folder above both roots can stand in
// the result twice.
std::vector<FolderIdentity> rootsAndAbove(const SessionSettings& settings) {
    std::vector<FolderIdentity> out;
    for (Side side : {Side::Left, Side::Right}) {
        const std::vector<FolderIdentity> chain =
            folderAndAncestors(settings.roots[side], settings.disk(side));
        out.insert(out.end(), chain.begin(), chain.end());
    }
    return out;
}

std::vector<FolderIdentity> notToEnter(const std::vector<FolderIdentity>& rootsAndAbove,
                                       const std::vector<FolderIdentity>& onTheWay) {
    std::vector<FolderIdentity> out;
    out.reserve(rootsAndAbove.size() + onTheWay.size());
    out.insert(out.end(), rootsAndAbove.begin(), rootsAndAbove.end());
    out.insert(out.end(), onTheWay.begin(), onTheWay.end());
    return out;
}

bool unreadable(const PerSide<FolderStatus>& status) {
    return status[Side::Left].error != 0 || status[Side::Right].error != 0;
}

// Stricter than the opposite of unreadable: a folder not entered has no error, yet its pair is not
// compared.
bool compared(const PerSide<FolderStatus>& status) {
    return status[Side::Left].readWhole() && status[Side::Right].readWhole();
}

} // namespace FolderRules
