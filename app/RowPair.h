#pragma once

#include "app/TddNodeData.h"

#include <memory>
#include <vector>

enum TreeSide { LeftSide = 0, RightSide = 1 };

inline TreeSide otherSide(TreeSide s) {
    return s == LeftSide ? RightSide : LeftSide;
}

// Row n of the left tree and row n of the right tree: one node seen from
// both sides, so the two trees stay in step by construction.
struct RowPair {
    RowPair* parent = nullptr;
    int row = 0; // position among the parent's children
    std::vector<std::unique_ptr<RowPair>> children;
    // Children from this position on are files, which never have children:
    // a view laying out a large folder learns it without reading them.
    int firstFileRow = 0;
    TddNodeData nd[2];
    bool hasChildren[2] = {false, false}; // shows an expand button before loading
    bool selected[2] = {false, false};
    // The folder could not be read on one side or both: the pair has no
    // child rows, and nothing below it is selected or copied.
    bool unreadable = false;

    bool loaded() const { return nd[LeftSide].ndLoaded; }
};
