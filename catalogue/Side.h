// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two sides of a comparison, left ("links") and right ("rechts").
enum class Side { Left = 0, Right = 1 };

inline Side opposite(Side s) {
    return s == Side::Left ? Side::Right : Side::Left;
}

// One value for each side, indexed by the side.
template <class T> struct PerSide {
    T values[2]{};

    T& operator[](Side s) { return values[int(s)]; }
    const T& operator[](Side s) const { return values[int(s)]; }
    T* begin() { return values; }
    T* end() { return values + 2; }
    const T* begin() const { return values; }
    const T* end() const { return values + 2; }
};
