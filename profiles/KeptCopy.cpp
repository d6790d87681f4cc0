// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/KeptCopy.h"

#include "base/OvnError.h"
#include "fs/AtomicFileWrite.h"
#include "fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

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

#ifdef Q_OS_WIN

// Windows' disk is not yet behind the layer: Qt's files do it there.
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

KeptCopy KeptCopy::keepBeside(const QString& filePath, const QByteArray& bytes, FileSystem&) {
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
        bool written = true;
        for (qint64 done = 0; written && done < bytes.size();) {
            const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
            written = n > 0;
            done += n;
        }
        const QString reason = out.errorString();
        out.close();
        if (!written) {
            QFile::remove(path);
            throw OvnError(fileErrorMessage(path, reason));
        }
        return {path, true};
    }
    throw OvnError(fileErrorMessage(candidate(original, maxCopies), QStringLiteral("File exists")));
}

#else

// The file name of folder holds exactly bytes (a link is no such file).
bool holdsBytes(FolderHandle& folder, const QByteArray& name, const QByteArray& bytes) {
    const Result<std::unique_ptr<FileHandle>> file = folder.openFile(name);
    if (!file)
        return false;
    const Result<EntryStatus> st = (*file)->status();
    if (!st || !st->isFile() || st->size != bytes.size())
        return false;
    QByteArray held(bytes.size(), Qt::Uninitialized);
    for (qint64 done = 0; done < held.size();) {
        const Result<qint64> n = (*file)->readAt(done, held.data() + done, held.size() - done);
        if (!n || *n <= 0)
            return false;
        done += *n;
    }
    return held == bytes;
}

// Writes bytes into the new file name of folder, on the disk before it
// returns; EEXIST where one is. Nothing is left of a file not written whole.
Result<void> writeNew(FolderHandle& folder, const QByteArray& name, const QByteArray& bytes) {
    Result<std::unique_ptr<FileHandle>> out = folder.createFile(name, 0666);
    if (!out)
        return out.error();
    Result<void> written = (*out)->writeAt(0, bytes.constData(), bytes.size());
    // A full disk may only show when the data reaches it.
    if (written)
        written = (*out)->flush(FileHandle::Flush::Data);
    out->reset();
    if (!written)
        (void)folder.remove(name);
    return written;
}

} // namespace

KeptCopy KeptCopy::keepBeside(const QString& filePath, const QByteArray& bytes, FileSystem& fs) {
    const QFileInfo original(filePath);
    Result<std::unique_ptr<FolderHandle>> folder =
        fs.openFolder(QFile::encodeName(original.absolutePath()));
    if (!folder)
        throw OvnError(fileErrorMessage(candidate(original, 1), folder.error().text()));
    for (int number = 1; number <= maxCopies; ++number) {
        const QString path = candidate(original, number);
        const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
        if ((*folder)->statusAt(name)) {
            if (holdsBytes(**folder, name, bytes))
                return {path, false};
            continue;
        }
        const Result<void> written = writeNew(**folder, name, bytes);
        if (written)
            return {path, true};
        if (written.code() == EEXIST) // made in the meantime
            continue;
        throw OvnError(fileErrorMessage(path, written.error().text()));
    }
    throw OvnError(fileErrorMessage(candidate(original, maxCopies), QStringLiteral("File exists")));
}

#endif
