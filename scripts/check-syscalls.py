#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when product code outside fs/ calls the file system itself.

Every read and write of the domain goes through the file-system layer (fs/),
so that one implementation holds the rules of the disk (no link followed below
a root, descriptor-relative calls) and tests can put a disk in memory in its
place. tests/ and bench/ may call the system as they like. Files not yet moved
onto the layer stand in ALLOWED below; the list only shrinks: an entry whose
file no longer calls the system fails too, so that it is taken out.
"""
import re
import subprocess
import sys

# Calls whose names say what they are wherever they stand.
DISTINCT = """
    openat openat2 creat statx fstatat fstatat64 newfstatat lstat fstat fstatfs statfs
    statvfs fstatvfs renameat renameat2 unlinkat unlink rmdir mkdirat mkdir linkat link
    symlinkat symlink readlinkat readlink fsync fdatasync syncfs futimens utimensat utimes
    utime futimes lutimes fchmod fchmodat chmod lchmod fchown fchownat chown lchown
    getdents getdents64 opendir fdopendir readdir readdir64 closedir rewinddir lseek lseek64
    pread pread64 pwrite pwrite64 copy_file_range sendfile ftruncate truncate fallocate
    posix_fallocate flock ioctl faccessat access realpath mkstemp mkostemp name_to_handle_at
    CreateFileW CreateFileA CreateFile2 MoveFileExW MoveFileW MoveFileWithProgressW
    DeleteFileW RemoveDirectoryW CreateDirectoryW FindFirstFileExW FindFirstFileW
    FindNextFileW FindClose GetFileAttributesExW GetFileAttributesW SetFileAttributesW
    SetFileTime GetFileTime GetFileInformationByHandle GetFileInformationByHandleEx
    SetFileInformationByHandle ReadFile WriteFile FlushFileBuffers CopyFileExW CopyFileW
    ReplaceFileW CreateHardLinkW CreateSymbolicLinkW GetFinalPathNameByHandleW
    DeviceIoControl GetVolumeInformationW GetVolumeInformationByHandleW SHFileOperationW
""".split()
# Names that are also the names of methods (QFile::open, a reader's read()):
# only the global ones, ::open(), count.
GLOBAL_ONLY = "open read write stat rename remove".split()

CALL = re.compile(
    r"(?<![\w.>:])(?:::)?(" + "|".join(DISTINCT) + r")\s*\(|(?<![\w.>:])::(" +
    "|".join(GLOBAL_ONLY) + r")\s*\(")
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                             re.S)

PRODUCT = ("base", "options", "catalogue", "shellops", "fileops", "profiles", "session",
           "journal", "sync", "ui")

# Not yet on the layer: the write side (the copy, the trash, undo, the
# journals) and what remains of the read side's helpers. This list shrinks as
# files move onto fs/; nothing is added to it.
ALLOWED = {
    # The read side's rest.
    "catalogue/LinkText.cpp",  # readLinkText, for the copy's descriptor
    # The write side: copy, trash, undo.
    "fileops/AtomicFileCopier.cpp",
    "fileops/CopyContext.cpp",
    "fileops/EntryState.cpp",
    "fileops/FlushRounds.cpp",
    "fileops/OldVersions.cpp",
    "fileops/ParallelCopy.cpp",
    "fileops/TargetJournal.cpp",
    "fileops/TargetTree.cpp",
    "fileops/TrashItems.cpp",
    "fileops/TrashItemsWindows.cpp",
    "fileops/UndoItems.cpp",
    "fileops/VersionsFolder.cpp",
    "fileops/WindowsFileCopier.cpp",
    "fileops/WindowsRecycleBin.cpp",
    "fileops/XdgTrash.cpp",
}


def calls(path):
    text = COMMENT_OR_TEXT.sub(lambda m: "\n" * m.group(0).count("\n"),
                               open(path, encoding="utf-8").read())
    found = []
    for m in CALL.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        found.append((line, m.group(1) or m.group(2)))
    return found


def main():
    files = sorted(set(subprocess.run(["git", "ls-files", "*.h", "*.cpp"], capture_output=True,
                                      text=True, check=True).stdout.split()))
    faults = []
    for f in files:
        top = f.split("/")[0]
        if top not in PRODUCT:
            continue
        found = calls(f)
        if found and f not in ALLOWED:
            for line, name in found:
                faults.append(f"{f}:{line}: {name}() outside fs/: go through FileSystem")
        elif not found and f in ALLOWED:
            faults.append(f"{f}: calls the system no more: take it out of ALLOWED")
    for f in sorted(set(ALLOWED) - set(files)):
        faults.append(f"{f}: listed in ALLOWED but gone: take it out")
    for line in faults:
        print(line, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
