// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/FileHandle.h"

#include <QString>
#include <memory>

class FileSystem;

// A file of the program's own for what a run keeps aside, in the system's
// temporary folder (TMPDIR), its owner's alone: without a name where the
// file system allows, else named and removed at once, so that nothing of it
// stays once it is closed, even after a kill.
namespace ScratchFile {

// The folder the files are made in.
QString folder();
// A new one in fs's temporary folder; on Windows a temporary file of Qt's
// on the local disk, removed when it is closed.
Result<std::unique_ptr<FileHandle>> open(FileSystem& fs);

} // namespace ScratchFile
