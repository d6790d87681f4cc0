// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

// The images live in a static library: nothing would pull them in.
static void loadIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {

// An image of the resources, drawn at the sizes asked for.
QPixmap render(const QString& name, const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter p(&pm);
    // Kept in proportion and centred, as a picture that is not square needs.
    const QSizeF drawn = svg.defaultSize().scaled(size, Qt::KeepAspectRatio);
    svg.render(&p, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                  (size.height() - drawn.height()) / 2),
                          drawn));
    return pm;
}

QIcon iconOf(const QString& name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int s : sizes)
        icon.addPixmap(render(name, QSize(s, s)));
    return icon;
}

struct ButtonImage {
    int index;
    const char* themeName;
    const char* file;
};

const ButtonImage kButtons[] = {
    {OvnIcons::Beenden, "application-exit", "exit"},
    {OvnIcons::Info, "help-about", "info"},
    {OvnIcons::Profile, "document-properties", "profile"},
    {OvnIcons::Refresh, "view-refresh", "refresh"},
    {OvnIcons::Find, "edit-find", "find"},
    {OvnIcons::CopyLeftToRght, "go-next", "copy-right"},
    {OvnIcons::CopyRghtToLeft, "go-previous", "copy-left"},
    {OvnIcons::NewProfile, "document-new", "profile-new"},
    {OvnIcons::DeleteProfile, "edit-delete", "profile-delete"},
    {OvnIcons::SaveProfile, "document-save", "save"},
    {OvnIcons::FolderOpen, "folder-open", "folder-open"},
    {OvnIcons::FolderClose, "folder", "folder-closed"},
    {OvnIcons::FolderDelete, "user-trash", "folder-delete"},
    {OvnIcons::Delete, "edit-delete", "delete"},
};

const char* const kTree[OvnIcons::TreeCount] = {"folder-closed", "folder-open", "disk-green",
                                                "disk-red",      "disk-blue",   "disk-grey"};

// Icons hold pixmaps, which must go before the application object does.
struct IconCache {
    QHash<int, QIcon> buttons;
    std::array<QIcon, OvnIcons::TreeCount> tree;
    std::array<QIcon, OvnIcons::TreeCount> treeLink;
    QIcon folderUnreadable;
    QIcon app;
    const QIcon none;
};

IconCache* gCache = nullptr;

void dropCache() {
    delete gCache;
    gCache = nullptr;
}

IconCache& cache() {
    if (!gCache) {
        loadIconResources();
        gCache = new IconCache;
        qAddPostRoutine(dropCache);
    }
    return *gCache;
}

} // namespace

QIcon OvnIcons::button(int index) {
    IconCache& c = cache();
    const auto found = c.buttons.constFind(index);
    if (found != c.buttons.cend())
        return *found;
    for (const ButtonImage& b : kButtons) {
        if (b.index != index)
            continue;
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(b.themeName));
        if (icon.isNull())
            icon = iconOf(QString::fromLatin1(b.file), {16, 24, 32});
        c.buttons.insert(index, icon);
        return icon;
    }
    return QIcon();
}

const QIcon& OvnIcons::tree(int index) {
    if (index < 0 || index >= TreeCount)
        return cache().none;
    QIcon& icon = cache().tree[index];
    if (icon.isNull())
        icon = iconOf(QString::fromLatin1(kTree[index]), {16, 32});
    return icon;
}

const QIcon& OvnIcons::folderUnreadable() {
    QIcon& icon = cache().folderUnreadable;
    if (icon.isNull())
        icon = iconOf(QStringLiteral("folder-unreadable"), {16, 32});
    return icon;
}

const QIcon& OvnIcons::treeLink(int index) {
    if (index < 0 || index >= TreeCount)
        return cache().none;
    QIcon& icon = cache().treeLink[index];
    if (icon.isNull()) {
        for (const int s : {16, 32}) {
            QPixmap pm = render(QString::fromLatin1(kTree[index]), QSize(s, s));
            QPainter p(&pm);
            p.drawPixmap(0, 0, render(QStringLiteral("link-emblem"), QSize(s, s)));
            p.end();
            icon.addPixmap(pm);
        }
    }
    return icon;
}

QPixmap OvnIcons::logo(const QSize& size) {
    return render(QStringLiteral("logo"), size);
}

const QIcon& OvnIcons::appIcon() {
    QIcon& icon = cache().app;
    if (icon.isNull())
        icon = iconOf(QStringLiteral("logo"), {16, 24, 32, 48, 64, 128, 256});
    return icon;
}
