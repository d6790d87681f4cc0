#include "options/OvnError.h"
#include "shellops/ShellOps.h"
#include "shellops/ShellOpsWin.h"

namespace {

std::vector<std::string> toStd(const QList<QByteArray>& paths) {
    std::vector<std::string> out;
    out.reserve(size_t(paths.size()));
    for (const QByteArray& p : paths)
        out.emplace_back(p.constData(), size_t(p.size()));
    return out;
}

} // namespace

bool ShellDeleteDir(const QByteArray& path) {
    return winshell::deleteDir(std::string(path.constData(), size_t(path.size())));
}

bool ShellCopyFiles(const QList<QByteArray>& sources, const QList<QByteArray>& targets) {
    if (targets.size() < sources.size())
        throw OvnError(QStringLiteral("Weniger Ziele als Quellen beim Kopieren"));
    return winshell::copyFiles(toStd(sources), toStd(targets));
}

bool ShellDeleteFiles(const QList<QByteArray>& paths) {
    return winshell::deleteFiles(toStd(paths));
}
