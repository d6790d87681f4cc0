// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>

// True when every request to the file system that holds path waits for a
// server: NFS, SMB, AFS, Ceph, 9P, Lustre, and FUSE, which sshfs, rclone
// and the cloud drives are built on, unless the FUSE mount drives a local
// disk. A local disk answers a stat from memory, where more threads would
// only cost; a share answers each after a round trip, so there many
// requests are kept waiting at once.
bool onServerFileSystem(const QByteArray& path, FileSystem& fileSystem = FileSystem::local());

// A side on a server is read with this many folders at once (in a search)
// and as many threads sharing the stats of their entries (RequestPool): at
// most 32 requests in flight per side, 64 when both sides lie on shares, as
// many as the walk of both trees with 64 threads that a search is measured
// against keeps waiting.
constexpr int ServerFoldersAtOnce = 16;
constexpr int ServerRequestThreads = 16;
