// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cerrno>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// An exFAT image mounted through FUSE on a loop device, as many desktops
// mount a USB disk: a file system that ignores case, keeps whole seconds
// and holds no links. Needs root; unmounted again at the end.
class FuseExfat {
public:
    FuseExfat() = default;
    ~FuseExfat() {
        if (!m_point.isEmpty())
            QProcess::execute(QStringLiteral("fusermount3"), {"-u", QFile::decodeName(m_point)});
        if (!m_loop.isEmpty())
            QProcess::execute(QStringLiteral("losetup"), {"-d", m_loop});
    }
    FuseExfat(const FuseExfat&) = delete;
    FuseExfat& operator=(const FuseExfat&) = delete;

    // Makes image (32 MB) and mounts it at point (an empty folder, made
    // where missing): an empty text, or why it cannot be had (the test then
    // skips).
    QByteArray mount(const QByteArray& image, const QByteArray& point) {
#ifdef Q_OS_WIN
        Q_UNUSED(image);
        Q_UNUSED(point);
        return "no FUSE on Windows";
#else
        if (::geteuid() != 0)
            return "mounting through FUSE here needs root";
        const QString img = QFile::decodeName(image);
        QProcess mkfs;
        mkfs.start(QStringLiteral("sh"),
                   {"-c", "truncate -s 32M '" + img + "' && mkfs.exfat '" + img + "' >/dev/null"});
        if (!mkfs.waitForFinished() || mkfs.exitCode() != 0)
            return "mkfs.exfat is missing (exfatprogs)";
        QProcess losetup;
        losetup.start(QStringLiteral("losetup"), {"-f", "--show", img});
        if (!losetup.waitForFinished() || losetup.exitCode() != 0)
            return "no loop device to be had";
        m_loop = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
        if (::mkdir(point.constData(), 0755) != 0 && errno != EEXIST)
            return "cannot make the mount point";
        QProcess fuse;
        fuse.start(QStringLiteral("mount.exfat-fuse"), {m_loop, QFile::decodeName(point)});
        if (!fuse.waitForFinished() || fuse.exitCode() != 0)
            return "exfat-fuse is missing or cannot mount";
        m_point = point;
        return {};
#endif
    }

private:
    QByteArray m_point;
    QString m_loop;
};
