// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/KeptCopy.h"

#include "fs/AtomicFileWrite.h"
#include "fs/FileSystem.h"
#include "fs/RegularFileRead.h"
#include "options/OvnError.h"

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

bool holdsBytes(const QString& path, const QByteArray& bytes) {
    const RegularFileRead read = RegularFileRead::of(path, bytes.size());
    return read.outcome == RegularFileRead::Read && read.bytes == bytes;
}

bool taken(const QString& path) {
    return FileSystem::local().statusOf(QFile::encodeName(path)).ok();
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

KeptCopy KeptCopy::keepBeside(const QString& filePath, const QByteArray& bytes) {
    const QFileInfo original(filePath);
    Result<std::unique_ptr<FolderHandle>> folder =
        FileSystem::local().openFolder(QFile::encodeName(original.absolutePath()));
    for (int number = 1; number <= maxCopies; ++number) {
        const QString path = candidate(original, number);
        if (taken(path)) {
            if (holdsBytes(path, bytes))
                return {path, false};
            continue;
        }
        if (!folder)
            throw OvnError(fileErrorMessage(path, folder.error().text()));
        const Result<void> written =
            writeNew(**folder, QFile::encodeName(QFileInfo(path).fileName()), bytes);
        if (written)
            return {path, true};
        if (written.code() == EEXIST) // made in the meantime
            continue;
        throw OvnError(fileErrorMessage(path, written.error().text()));
    }
    throw OvnError(fileErrorMessage(candidate(original, maxCopies), QStringLiteral("File exists")));
}
