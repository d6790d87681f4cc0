// SPDX-License-Identifier: GPL-3.0-or-later
// GLib first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "shellops/XdgTrash.h"

#include <QString>
#include <cerrno>
#include <cstring>

bool XdgTrash::moveToTrash(const QByteArray& path, ShellFailure* failure) {
    // GIO would take an empty path for the current folder.
    if (path.isEmpty()) {
        failure->path = path;
        failure->reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    GFile* file = g_file_new_for_path(path.constData());
    GError* error = nullptr;
    const bool ok = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (ok)
        return true;
    failure->path = path;
    failure->reason = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return false;
}
