// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/KeptCopy.h"

#include "base/OvnError.h"
#include "fs/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

constexpr int maxCopies = 10000;

QString candidate(const QFileInfo& original, int number) {
    QString name = original.completeBaseName() + QStringLiteral(".aufbewahrt");
    if (number > 1)
        name += u'-' + QString::number(number);
    if (!original.suffix().isEmpty())
        name += u'.' + original.suffix();
    return original.dir().filePath(name);
}

bool holdsBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.size() != bytes.size() || !f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll() == bytes;
}

bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

KeptCopy KeptCopy::keepBeside(const QString& filePath, const QByteArray& bytes) {
    const QFileInfo original(filePath);
    for (int number = 1; number <= maxCopies; ++number) {
        const QString path = candidate(original, number);
        if (taken(path)) {
            if (holdsBytes(path, bytes))
                return {path, false};
            continue;
        }
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (taken(path)) // made in the meantime
                continue;
            throw OvnError(fileErrorMessage(path, out.errorString()));
        }
        // Unbuffered, so that a short write names its reason.
        bool written = true;
        for (qint64 done = 0; written && done < bytes.size();) {
            const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
            written = n > 0;
            done += n;
        }
        QString reason = out.errorString();
#ifndef Q_OS_WIN
        // A full disk may only show when the data reaches it.
        if (written && ::fsync(out.handle()) != 0) {
            written = false;
            reason = QString::fromLocal8Bit(std::strerror(errno));
        }
#endif
        out.close();
        if (!written) {
            QFile::remove(path);
            throw OvnError(fileErrorMessage(path, reason));
        }
        return {path, true};
    }
    throw OvnError(fileErrorMessage(candidate(original, maxCopies), QStringLiteral("File exists")));
}
