// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QtGlobal>
#include <vector>

// Moves entries into place: to[k] takes the entry at position order[k],
// where positions below first.size() are first's and the rest second's.
// The reads jump through memory, so an entry a few steps ahead is fetched
// early. Several threads may fill parts of one target at once.
void moveInOrder(CatalogueEntry* to, const quint32* order, size_t count,
                 std::vector<CatalogueEntry>& first, std::vector<CatalogueEntry>* second = nullptr);
