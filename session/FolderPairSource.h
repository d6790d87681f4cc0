// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "catalogue/Side.h"
#include "session/WalkFolder.h"

#include <QByteArray>
#include <chrono>
#include <functional>
#include <vector>

// Where a walk's folder pairs come from: the disk, read ahead on a thread
// per side (DiskPairs), or the rows the window has read (TreePairs). A
// source hands over each folder pair with what became of its folders; the
// walk decides what that means.
class FolderPairSource {
public:
    using Clock = std::chrono::steady_clock;
    // The folders not to enter on a side (see FolderRules::notToEnter).
    using NotToEnter = std::function<std::vector<FolderIdentity>(Side side)>;

    virtual ~FolderPairSource() = default;

    // The roots as the settings name them.
    virtual const PerSide<QByteArray>& roots() const = 0;
    // The roots with every folder above them (FolderRules::rootsAndAbove).
    virtual const std::vector<FolderIdentity>& rootsAndAbove() = 0;
    // Fills the root pair (its paths set): what became of both roots and,
    // where both were read, their rows. First.
    virtual void openRoot(WalkFolder& root) = 0;
    // After the root: the walk goes down from it (a source reads ahead now).
    virtual void begin(const WalkFolder& root, const NotToEnter& avoid) {
        Q_UNUSED(root);
        Q_UNUSED(avoid);
    }
    // Whether opening folder row at of parent would not wait beyond until;
    // asked by a walk in slices before each folder.
    virtual bool ready(const WalkFolder& parent, size_t at, const PerSide<QByteArray>& paths,
                       Clock::time_point until) {
        Q_UNUSED(parent);
        Q_UNUSED(at);
        Q_UNUSED(paths);
        Q_UNUSED(until);
        return true;
    }
    // Fills child (its paths set) for folder row at of parent: what became
    // of its folders and, where both were read and entered, its rows. False
    // when a wait for it was given up: nothing is filled.
    virtual bool open(const WalkFolder& parent, size_t at, WalkFolder& child,
                      const NotToEnter& avoid) = 0;
    // Nothing below folder will be opened: it was not compared.
    virtual void skipBelow(const WalkFolder& folder) { Q_UNUSED(folder); }
    // How many entries side holds, as far as it was read.
    virtual qint64 entriesRead(Side side) const = 0;
};
