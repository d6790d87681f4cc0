// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <iterator>

// The images live in a static library: nothing would pull them in.
static void loadIconResources() {
    // The macro declares a function of the resource library, so it has to stand outside any
    // namespace; inside one it would name a different symbol and fail to link.
    Q_INIT_RESOURCE(icons);
}

namespace {

// An image of the resources, drawn at the sizes asked for.
QPixmap render(const QString& name, const QSize& size) {
    QPixmap pm(size);
    // A new pixmap has undefined content; whatever the SVG leaves uncovered must be cleared first.
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter p(&pm);
    // Kept in proportion and centred, as a picture that is not square needs.
    const QSizeF drawn = svg.defaultSize().scaled(size, Qt::KeepAspectRatio);
    // An image of 200 x 100 asked for at 32 x 32 is drawn 32 x 16, at (0, 8).
    svg.render(&p, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                  (size.height() - drawn.height()) / 2),
                          drawn));
    return pm;
}

// Draws the SVG anew for each size, so that small icons are not scaled down from a large one.
QIcon iconOf(const QString& name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int s : sizes)
        icon.addPixmap(render(name, QSize(s, s)));
    return icon;
}

// themeName is tried in the desktop's theme first; file is the built-in SVG used when the theme
// has none.
struct ButtonImage {
    int index;
    const char* themeName;
    const char* file;
};

// Searched by index, so the order of the rows is free. Two entries may share a theme name and
// still differ in their built-in image, as the two with "edit-delete" do.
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
    {OvnIcons::Undo, "edit-undo", "undo"},
};

// The image of each row kind, in the order of RowKind.
const char* const kRowKinds[] = {"folder-closed",       "folder-open",        "category-newer",
                                 "category-older",      "category-only-here", "category-conflict",
                                 "category-placeholder"};
// Catches a kind added without an image, but not two images in the wrong order.
static_assert(std::size(kRowKinds) == size_t(RowKind::Count));

// Where each mark goes over a row icon, in the order of RowMark.
const struct {
    const char* file;
    Qt::Corner corner;
} kRowMarks[] = {
    {"mark-differs", Qt::BottomRightCorner},
    {"link-emblem", Qt::BottomLeftCorner},
};
static_assert(std::size(kRowMarks) == size_t(RowMark::Count));

QPixmap renderRow(const RowLook& look, int size) {
    QPixmap pm = render(QString::fromLatin1(kRowKinds[int(look.kind)]), QSize(size, size));
    QPainter p(&pm);
    // Multiplied before dividing, to keep whole numbers exact: a 16 pixel icon gets marks of 9
    // pixels, one of 32 gets 18.
    const int markSize = size * 9 / 16;
    for (int m = 0; m < int(RowMark::Count); ++m) {
        if (!look.has(RowMark(m)))
            continue;
        const Qt::Corner corner = kRowMarks[m].corner;
        // On a 16 pixel icon a mark at the bottom right starts at (7, 7), one at the bottom left
        // at (0, 7).
        const int x =
            corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner ? 0 : size - markSize;
        const int y =
            corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner ? 0 : size - markSize;
        p.drawPixmap(x, y,
                     render(QString::fromLatin1(kRowMarks[m].file), QSize(markSize, markSize)));
    }
    return pm;
}

// Icons hold pixmaps, which must go before the application object does.
struct IconCache {
    QHash<int, QIcon> buttons;
    QHash<int, QIcon> rows; // by kind and marks
    QIcon folderUnreadable;
    QIcon app;
    // Lets row() return a reference even for a kind that has no image.
    const QIcon none;
};

// Null until the first icon is asked for, and again once the application object has gone.
IconCache* gCache = nullptr;

void dropCache() {
    delete gCache;
    gCache = nullptr;
}

// The resources are registered before anything can be drawn from them. Qt runs the post routine
// while the application object is being destroyed; it is added once for each cache made.
IconCache& cache() {
    if (!gCache) {
        loadIconResources();
        gCache = new IconCache;
        qAddPostRoutine(dropCache);
    }
    return *gCache;
}

} // namespace

// The table is searched only until an image has been stored for index. An index without an entry,
// such as 10, gives a null icon and is not stored.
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

const QIcon& OvnIcons::row(const RowLook& look) {
    // Keeps kinds from Count upwards from reading past the end of kRowKinds.
    if (look.kind >= RowKind::Count)
        return cache().none;
    // The kind sits above the low eight bits and the marks within them: kind 2 with marks 1 gives
    // 513. Keys stay distinct while marks is below 256. A new key starts with a null icon, which
    // is what the next line tests.
    QIcon& icon = cache().rows[int(look.kind) << 8 | look.marks];
    if (icon.isNull())
        for (int size : {16, 32})
            icon.addPixmap(renderRow(look, size));
    return icon;
}

const QIcon& OvnIcons::folderUnreadable() {
    QIcon& icon = cache().folderUnreadable;
    if (icon.isNull())
        icon = iconOf(QStringLiteral("folder-unreadable"), {16, 32});
    return icon;
}

// Not cached, as the caller may ask for any size: each call draws it again.
QPixmap OvnIcons::logo(const QSize& size) {
    return render(QStringLiteral("logo"), size);
}

const QIcon& OvnIcons::appIcon() {
    QIcon& icon = cache().app;
    if (icon.isNull())
        icon = iconOf(QStringLiteral("logo"), {16, 24, 32, 48, 64, 128, 256});
    return icon;
}
