// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"

#include <vector>

// The order of the profile array, computed in O(n log n).
//
// The store has always sorted with a selection sort (leftmost smallest name
// swapped to the front), which is not stable: the order of equal names is
// the one that procedure leaves, and users see it in their lists. These
// functions give exactly that order without the quadratic work.
namespace ProfileOrder {

// Dense ranks of the names in UTF-8 byte order; equal names share a rank.
std::vector<int> nameRanks(const ProfileList& profiles);

// The order one selection sort gives: element i of the result is the index
// of the record that ends at position i.
std::vector<qsizetype> selectionSort(const std::vector<int>& ranks);

// The order after appending the records one by one, in the given order, with
// a selection sort after each append (and one more at the end, which changes
// nothing on a sorted array): what loading the profile file has always done.
std::vector<qsizetype> sortedAfterEachAppend(const std::vector<int>& ranks);

// Rearranges profiles so that position i holds the record at order[i].
void apply(ProfileList& profiles, const std::vector<qsizetype>& order);

} // namespace ProfileOrder
