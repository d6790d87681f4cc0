#pragma once

#include <QByteArray>
#include <QList>

// The only place where the program changes files. Paths are absolute and held
// as bytes (UTF-8 on Windows; on Linux the file system's own bytes, which need
// not be valid UTF-8). All three block until done; an empty list does nothing
// and returns true. On Windows the shell shows its own progress and errors;
// elsewhere they go to shellProgress().

// Moves the folder path with all its content to the trash.
bool ShellDeleteDir(const QByteArray& path);

// Copies sources[i] to targets[i], creating missing folders, replacing an
// existing target file and keeping the source's last-write time. True only
// when every file arrived. Throws OvnError when targets is shorter than
// sources, before anything is copied.
bool ShellCopyFiles(const QList<QByteArray>& sources, const QList<QByteArray>& targets);

// Moves every path to the trash; never deletes for good.
bool ShellDeleteFiles(const QList<QByteArray>& paths);
