// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Whether a settings file in XML keeps within a nesting depth and a number
// of attributes per element, and declares nothing of its own in a document
// type: found in one pass over its bytes, before it is parsed whole. Qt's
// DOM takes time quadratic in the depth, its reader below it compares every
// attribute of an element with all before it (also the defaults a document
// type gives every element), and a declared entity lets a few bytes stand
// for thousands: none of it can be counted by parsing.
struct XmlShapeCheck {
    enum Outcome { Within, TooDeep, TooManyAttributes, OwnDeclarations };
    Outcome outcome = Within;
    // Where the element or the declaration begins, counted from 1; the
    // column in characters.
    qint64 line = 0;
    qint64 column = 0;

    // Only the structure is looked at: whether the document is well formed
    // is left to the parser.
    static XmlShapeCheck of(QByteArrayView xml, int maxDepth, int maxAttributes);
};
