// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtTest>

// A window's part by its object name ("trv_Links", "bbt_FindRchts"), as a
// user finds it by what it shows; a missing one ends the test.
template <class T> T* ui(QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

template <class T> T* ui(QObject* root, const char* name) {
    return ui<T>(*root, name);
}
