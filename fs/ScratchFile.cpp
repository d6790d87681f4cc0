// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/ScratchFile.h"

#include "fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

QString ScratchFile::folder() {
    return QDir::tempPath();
}

Result<std::unique_ptr<FileHandle>> ScratchFile::open(FileSystem& fs) {
    Result<std::unique_ptr<FolderHandle>> temp = fs.openFolder(QFile::encodeName(folder()));
    if (!temp)
        return temp.error();
    FolderHandle& at = **temp;
    Result<std::unique_ptr<FileHandle>> file = at.createNameless(0600);
    if (file || (file.code() != EOPNOTSUPP && file.code() != EISDIR && file.code() != EINVAL))
        return file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            ".ordovin-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        file = at.createFile(name, 0600);
        if (file) {
            // Nothing needs its name: the handle keeps the file.
            (void)at.remove(name);
            return file;
        }
        if (file.code() != EEXIST)
            return file;
    }
    return file;
}
