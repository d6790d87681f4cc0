// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/ScratchFile.h"

#include "fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#ifdef Q_OS_WIN
#include <QTemporaryFile>
#endif

// Gives out a read-write scratch file in the system's temporary folder. On Windows, open() wraps a
// temporary file of Qt's in an adapter that meets the FileHandle interface, and destroying the
// adapter closes and removes the file. Elsewhere open() asks the given FileSystem for the folder,
// tries for a file without a name, and falls back to a randomly named one whose name is removed at
// once. Both ways take the folder from here, and the platform decides which one is built.
QString ScratchFile::folder() {
    return QDir::tempPath();
}

#ifdef Q_OS_WIN

namespace {

// Unbuffered, so that each failure shows where it happens.
class DirectTemporaryFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool openDirect() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

// Windows removes no name of an open file: Qt's temporary file, removed
// when it is closed, does what a file without a name does elsewhere.
class TemporaryFileHandle final : public FileHandle {
public:
    explicit TemporaryFileHandle(std::unique_ptr<DirectTemporaryFile> file)
        : m_file(std::move(file)) {}

    // Reading moves the file's one position, which writeAt() moves too, so calls on one handle
    // must not overlap. A short count is passed on as it is.
    Result<qint64> readAt(qint64 offset, char* data, qint64 length) override {
        if (!m_file->seek(offset))
            return failure();
        const qint64 n = m_file->read(data, length);
        return n < 0 ? Result<qint64>(failure()) : Result<qint64>(n);
    }
    Result<void> writeAt(qint64 offset, const char* data, qint64 length) override {
        if (!m_file->seek(offset) || m_file->write(data, length) != length)
            return failure();
        return {};
    }
    Result<qint64> copyFrom(FileHandle&, qint64, qint64, qint64) override {
        return Error::fromCode(ENOSYS);
    }
    // Holes are not looked for: offset 100 in a file of 4096 bytes gives {100, 4096}, the second
    // number being the file's size and not what is left.
    Result<Extent> dataAt(qint64 offset) override { return Extent{offset, m_file->size()}; }
    Result<void> resize(qint64 size) override {
        return m_file->resize(size) ? Result<void>() : Result<void>(failure());
    }
    Result<EntryStatus> status() const override {
        EntryStatus st;
        st.type = EntryType::File;
        st.size = m_file->size();
        return st;
    }
    Result<void> setTimes(FileTime, const FileTime*) override { return Error::fromCode(ENOSYS); }
    Result<void> setMode(quint32) override { return Error::fromCode(ENOSYS); }
    Result<void> setOwner(quint32, quint32) override { return Error::fromCode(ENOSYS); }
    Result<void> flush(Flush) override {
        return m_file->flush() ? Result<void>() : Result<void>(failure());
    }
    Result<bool> tryLock(Lock) override { return true; }

private:
    // Qt gives a text but no errno value here, so EIO stands for every kind of failure.
    Error failure() const { return Error{EIO, {}, m_file->errorString()}; }
    std::unique_ptr<DirectTemporaryFile> m_file;
};

} // namespace

Result<std::unique_ptr<FileHandle>> ScratchFile::open(FileSystem&) {
    auto file = std::make_unique<DirectTemporaryFile>(folder() + QStringLiteral("/ordovin-XXXXXX"));
    if (!file->openDirect())
        return Error{EIO, {}, file->errorString()};
    // Ownership passes to the handle, so the file lives exactly as long as the caller keeps it.
    return std::unique_ptr<FileHandle>(std::make_unique<TemporaryFileHandle>(std::move(file)));
}

#else

Result<std::unique_ptr<FileHandle>> ScratchFile::open(FileSystem& fs) {
    Result<std::unique_ptr<FolderHandle>> temp = fs.openFolder(QFile::encodeName(folder()));
    if (!temp)
        return temp.error();
    FolderHandle& at = **temp;
    Result<std::unique_ptr<FileHandle>> file = at.createNameless(0600);
    // Only these three codes are taken to mean that a file without a name is not to be had;
    // another failure, such as a full disk, goes straight back to the caller.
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
        // Only a name already taken is worth another draw; after 100 of them the last EEXIST is
        // returned.
        if (file.code() != EEXIST)
            return file;
    }
    return file;
}

#endif
