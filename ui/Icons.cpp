// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <array>

namespace {

// Every drawing works on a 32 x 32 canvas; the painter scales it.
using DrawFn = void (*)(QPainter&);

const QColor kGreen(0x3a, 0x9a, 0x3a);
const QColor kRed(0xd2, 0x3c, 0x3c);
const QColor kBlue(0x2f, 0x6f, 0xd0);
const QColor kGrey(0x8a, 0x8a, 0x8a);
const QColor kFolderBack(0xe0, 0xa9, 0x3a);
const QColor kFolderFront(0xf5, 0xc8, 0x5c);
const QColor kFolderLine(0x9c, 0x6c, 0x14);

QPen outline(const QColor& c) {
    QPen pen(c, 1.0);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen stroke(const QColor& c, qreal width) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPixmap render(DrawFn draw, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pm;
}

QIcon drawnIcon(DrawFn draw, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int s : sizes)
        icon.addPixmap(render(draw, s));
    return icon;
}

void folderBack(QPainter& p) {
    QPainterPath back;
    back.moveTo(3, 27);
    back.lineTo(3, 7);
    back.lineTo(12, 7);
    back.lineTo(14, 10);
    back.lineTo(29, 10);
    back.lineTo(29, 27);
    back.closeSubpath();
    p.setPen(outline(kFolderLine));
    p.setBrush(kFolderBack);
    p.drawPath(back);
}

void drawFolderClosed(QPainter& p) {
    folderBack(p);
    p.setBrush(kFolderFront);
    p.drawRect(QRectF(3, 13, 26, 14));
}

void drawFolderOpen(QPainter& p) {
    folderBack(p);
    p.setPen(outline(kGrey));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 8, 19, 12));
    p.setPen(outline(kFolderLine));
    p.setBrush(kFolderFront.lighter(108));
    p.drawPolygon(QPolygonF{{QPointF(8, 15), QPointF(31, 15), QPointF(26, 27), QPointF(3, 27)}});
}

void drawDisk(QPainter& p, const QColor& c) {
    QRadialGradient g(QPointF(13, 12), 12);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setPen(outline(c.darker(150)));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 11, 11);
}

void drawDiskGreen(QPainter& p) {
    drawDisk(p, kGreen);
}
void drawDiskRed(QPainter& p) {
    drawDisk(p, kRed);
}
void drawDiskBlue(QPainter& p) {
    drawDisk(p, kBlue);
}

void drawDiskGrey(QPainter& p) {
    p.setPen(stroke(kGrey, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 10, 10);
}

void drawExit(QPainter& p) {
    const QColor c(0xc8, 0x37, 0x37);
    p.setPen(stroke(c, 3.5));
    p.setBrush(Qt::NoBrush);
    // Power symbol: a ring open at the top, a bar through the gap.
    p.drawArc(QRectF(6, 7, 20, 20), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 4), QPointF(16, 15));
}

void drawInfo(QPainter& p) {
    p.setPen(outline(kBlue.darker(140)));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11.5), 1, 1);
}

void drawProfile(QPainter& p) {
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(25, 9);
    page.lineTo(25, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(outline(QColor(0x55, 0x55, 0x55)));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    p.drawPolygon(QPolygonF{{QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}});
    p.setPen(stroke(kBlue, 2));
    p.drawLine(QPointF(10.5, 12), QPointF(21.5, 12));
    p.setPen(stroke(kGrey, 2));
    for (qreal y : {17.0, 21.0, 25.0})
        p.drawLine(QPointF(10.5, y), QPointF(21.5, y));
}

void drawRefresh(QPainter& p) {
    const QPointF c(16, 16);
    const qreal r = 10;
    const qreal start = 60, span = 270; // degrees, counter-clockwise
    p.setPen(stroke(kGreen, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(start * 16), int(span * 16));
    // Arrow head at the end of the arc, pointing along it.
    const qreal a = qDegreesToRadians(start + span);
    const QPointF end(c.x() + r * qCos(a), c.y() - r * qSin(a));
    const QPointF dir(-qSin(a), -qCos(a));
    const QPointF normal(dir.y(), -dir.x());
    p.setPen(outline(kGreen.darker(130)));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{end + dir * 6, end + normal * 5.5, end - normal * 5.5}});
}

void drawFind(QPainter& p) {
    p.setPen(stroke(QColor(0x6b, 0x4a, 0x2a), 5));
    p.drawLine(QPointF(20, 20), QPointF(27, 27));
    p.setPen(stroke(QColor(0x44, 0x44, 0x44), 3));
    p.setBrush(QColor(0xc8, 0xe0, 0xff, 0xc0));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
}

void drawArrowRight(QPainter& p) {
    p.setPen(outline(kGreen.darker(150)));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{QPointF(3, 12), QPointF(17, 12), QPointF(17, 5), QPointF(29, 16),
                             QPointF(17, 27), QPointF(17, 20), QPointF(3, 20)}});
}

void drawArrowLeft(QPainter& p) {
    p.translate(32, 0);
    p.scale(-1, 1);
    drawArrowRight(p);
}

void redCross(QPainter& p, const QRectF& r, qreal width) {
    for (const auto& pen : {stroke(Qt::white, width + 2.5), stroke(kRed, width)}) {
        p.setPen(pen);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
}

void drawFolderDelete(QPainter& p) {
    drawFolderClosed(p);
    redCross(p, QRectF(19, 19, 9, 9), 3.5);
}

// A closed folder with a red bar across a white disk: no way in.
void drawFolderUnreadable(QPainter& p) {
    drawFolderClosed(p);
    p.setPen(outline(kRed.darker(130)));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(22, 21), 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(16.5, 19.5, 11, 3));
}

void drawDelete(QPainter& p) {
    redCross(p, QRectF(7, 7, 18, 18), 5);
}

void drawNewProfile(QPainter& p) {
    drawProfile(p);
    p.setPen(stroke(kGreen, 3.5));
    p.drawLine(QPointF(23, 17), QPointF(23, 29));
    p.drawLine(QPointF(17, 23), QPointF(29, 23));
}

void drawDeleteProfile(QPainter& p) {
    drawProfile(p);
    redCross(p, QRectF(18, 18, 10, 10), 3.5);
}

void drawSave(QPainter& p) {
    // A floppy disk: body, label and shutter.
    p.setPen(outline(kBlue.darker(150)));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 5.5, 14, 9));
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    p.drawRect(QRectF(10, 19, 12, 7.5));
}

struct ButtonImage {
    int index;
    const char* themeName;
    DrawFn draw;
};

const ButtonImage kButtons[] = {
    {OvnIcons::Beenden, "application-exit", drawExit},
    {OvnIcons::Info, "help-about", drawInfo},
    {OvnIcons::Profile, "document-properties", drawProfile},
    {OvnIcons::Refresh, "view-refresh", drawRefresh},
    {OvnIcons::Find, "edit-find", drawFind},
    {OvnIcons::CopyLeftToRght, "go-next", drawArrowRight},
    {OvnIcons::CopyRghtToLeft, "go-previous", drawArrowLeft},
    {OvnIcons::NewProfile, "document-new", drawNewProfile},
    {OvnIcons::DeleteProfile, "edit-delete", drawDeleteProfile},
    {OvnIcons::SaveProfile, "document-save", drawSave},
    {OvnIcons::FolderOpen, "folder-open", drawFolderOpen},
    {OvnIcons::FolderClose, "folder", drawFolderClosed},
    {OvnIcons::FolderDelete, "user-trash", drawFolderDelete},
    {OvnIcons::Delete, "edit-delete", drawDelete},
};

const DrawFn kTree[OvnIcons::TreeCount] = {drawFolderClosed, drawFolderOpen, drawDiskGreen,
                                           drawDiskRed,      drawDiskBlue,   drawDiskGrey};

// Icons hold pixmaps, which must go before the application object does.
struct IconCache {
    QHash<int, QIcon> buttons;
    std::array<QIcon, OvnIcons::TreeCount> tree;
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
        gCache = new IconCache;
        qAddPostRoutine(dropCache);
    }
    return *gCache;
}

// The logo on a 128 x 128 canvas; resources/icons/de.qelbix.Ordovin.svg is the same drawing.
void drawLogo(QPainter& p) {
    QLinearGradient bg(0, 8, 0, 120);
    bg.setColorAt(0, QColor(0x4a, 0x8e, 0xe0));
    bg.setColorAt(1, QColor(0x2a, 0x5a, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 22, 22);

    // Two sides, each row a file pair in the colours of the trees.
    const QColor bar(0xb8, 0xc4, 0xd4);
    const QColor left[] = {kBlue, kGreen, kRed};
    const QColor right[] = {QColor(), kRed, kGreen};
    for (int side = 0; side < 2; ++side) {
        const qreal x = side == 0 ? 20 : 70;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(x, 26, 38, 76), 6, 6);
        for (int row = 0; row < 3; ++row) {
            const qreal y = 44 + 20 * row;
            const QColor c = side == 0 ? left[row] : right[row];
            if (c.isValid()) {
                p.setPen(Qt::NoPen);
                p.setBrush(c);
            } else {
                p.setPen(QPen(kGrey, 2));
                p.setBrush(Qt::NoBrush);
            }
            p.drawEllipse(QPointF(x + 11, y), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(bar);
            p.drawRoundedRect(QRectF(x + 20, y - 2.5, 11, 5), 2.5, 2.5);
        }
    }
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{QPointF(60, 57), QPointF(68, 64), QPointF(60, 71)}});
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
            icon = drawnIcon(b.draw, {16, 24, 32});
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
        icon = drawnIcon(kTree[index], {16, 32});
    return icon;
}

const QIcon& OvnIcons::folderUnreadable() {
    QIcon& icon = cache().folderUnreadable;
    if (icon.isNull())
        icon = drawnIcon(drawFolderUnreadable, {16, 32});
    return icon;
}

QPixmap OvnIcons::logo(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(size.width(), size.height());
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 128, side / 128);
    drawLogo(p);
    return pm;
}

const QIcon& OvnIcons::appIcon() {
    QIcon& icon = cache().app;
    if (icon.isNull()) {
        for (int s : {16, 24, 32, 48, 64, 128, 256})
            icon.addPixmap(logo(QSize(s, s)));
    }
    return icon;
}
