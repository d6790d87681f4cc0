// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "PosixOnly.h"
#include "TestEnv.h"
#include "TreeTestKit.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

using namespace treekit;

// The images of the windows, on a bare machine without any icon theme: every
// one must then come from the program's own files.
class TestIcons : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    static QImage image(const QIcon& icon, int size) {
        return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static bool hasVisiblePixels(const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 0)
                    return true;
        return false;
    }

    // One row of each category: "blue" only on the left, "both" newer on
    // the left, "x" of the same time and another size.
    void categoryRows() {
        fx->file("L/blue", T);
        fx->file("L/both", T + 100);
        fx->file("R/both", T);
        fx->file("L/x", T, 10);
        fx->file("R/x", T, 28);
        roots.openWindow();
    }

    static QModelIndex placeholderRow(PairTreeView* view) {
        for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i))
            if (i.data().toString().isEmpty() &&
                !SideTreeModel::pairOf(i)->entry[view->side()].isFolder())
                return i;
        return {};
    }

    // A picture of the program's files as it is drawn at size.
    static QImage drawn(const QString& name, int size) {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
        QPainter p(&img);
        svg.render(&p, QRectF(0, 0, size, size));
        return img;
    }

    static QRgb mostCommonOpaque(const QImage& img) {
        QHash<QRgb, int> counts;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255)
                    ++counts[img.pixel(x, y)];
        QRgb best = 0;
        for (auto c = counts.cbegin(); c != counts.cend(); ++c)
            if (c.value() > counts.value(best))
                best = c.key();
        return best;
    }

    QIcon iconOf(const char* name) {
        if (auto* button = w->findChild<QPushButton*>(QString::fromLatin1(name)))
            return button->icon();
        return ui<QAction>(*w, name)->icon();
    }

private slots:
    void initTestCase() {
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("ordovin-no-such-theme"));
        QVERIFY(QIcon::fromTheme(QStringLiteral("application-exit")).isNull());
    }
    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    // Every file of the program's images is a picture that draws.
    void everyImageFileDraws() {
        const QStringList files = QDir(QStringLiteral(":/icons")).entryList();
        QVERIFY(files.size() > 15);
        for (const QString& file : files) {
            QSvgRenderer svg(QStringLiteral(":/icons/") + file);
            QVERIFY2(svg.isValid(), qPrintable(file));
            QVERIFY2(!svg.defaultSize().isEmpty(), qPrintable(file));
        }
    }

    // Each command of the windows shows an image at every size a style asks
    // for; the same command looks the same wherever it is offered, and no
    // two commands look alike (a copy-and-paste slip shows up here).
    void everyCommandHasItsOwnImage() {
        roots.openWindow();
        const QList<QStringList> commands{
            {"bbt_Beenden"},
            {"bbt_Ueber"},
            {"bbt_Profile", "bbt_Bearbeiten"},
            {"bbt_Refresh"},
            {"bbt_FindLinks", "bbt_FindRchts"},
            {"bbt_CopyLeftToRght", "mpuLFCopy"},
            {"bbt_CopyRghtToLeft", "mpuRFCopy"},
            {"bbt_profNeu"},
            {"bbt_Loeschen"},
            {"bbt_profSave"},
            {"mpuLDExpand", "mpuRDExpand"},
            {"mpuLDCollapse", "mpuRDCollapse"},
            {"mpuLDDelete", "mpuRDDelete"},
            {"mpuLFDelete", "mpuRFDelete"},
        };
        QList<QImage> looks;
        for (const QStringList& names : commands) {
            const QImage first = image(iconOf(qPrintable(names.first())), 24);
            for (const QString& name : names) {
                const QIcon icon = iconOf(qPrintable(name));
                for (int size : {16, 24, 32}) {
                    const QImage img = image(icon, size);
                    QCOMPARE(img.size(), QSize(size, size));
                    QVERIFY2(hasVisiblePixels(img), qPrintable(name + QString(" at %1").arg(size)));
                }
                QVERIFY2(image(icon, 24) == first, qPrintable(name));
            }
            for (int i = 0; i < looks.size(); ++i)
                QVERIFY2(looks[i] != first,
                         qPrintable(names.first() + " looks like " + commands[i].first()));
            looks << first;
        }
    }

    // A row's icon says what the row is: a folder (open or closed) or a
    // shape in the row's own colour, an empty ring for a missing file.
    void rowIconsShowWhatTheRowIs() {
        fx->dir("L/Sub");
        fx->dir("R/Sub");
        fx->file("L/Sub/x", T);
        fx->file("L/blue", T);
        fx->file("L/both", T + 100);
        fx->file("R/both", T);
        roots.openWindow();
        PairTreeView* left = tree(*w, Side::Left);
        PairTreeView* right = tree(*w, Side::Right);
        auto centre = [](const QModelIndex& i, int x = 8) {
            const QImage img = image(i.data(Qt::DecorationRole).value<QIcon>(), 16);
            return img.pixel(x, 8);
        };
        const QRgb green = centre(findRow(left, "both"));
        QVERIFY(qGreen(green) > qRed(green) + 40 && qGreen(green) > qBlue(green) + 40);
        const QRgb red = centre(findRow(right, "both"));
        QVERIFY(qRed(red) > qGreen(red) + 60 && qRed(red) > qBlue(red) + 60);
        const QRgb blue = centre(findRow(left, "blue"));
        QVERIFY(qBlue(blue) > qRed(blue) + 60 && qBlue(blue) > qGreen(blue) + 30);
        // Opposite the blue file: a grey ring, empty inside.
        QModelIndex placeholder;
        for (QModelIndex i = right->model()->index(0, 0); i.isValid(); i = right->indexBelow(i))
            if (i.data().toString().isEmpty() &&
                !SideTreeModel::pairOf(i)->entry[Side::Right].isFolder())
                placeholder = i;
        QVERIFY(placeholder.isValid());
        QCOMPARE(qAlpha(centre(placeholder)), 0);
        const QRgb ring = centre(placeholder, 3);
        QVERIFY(qAlpha(ring) > 100 && qAbs(qRed(ring) - qBlue(ring)) < 20);
        // A folder is yellow, and shows whether it is open.
        const QModelIndex folder = findRow(left, "Sub");
        const QRgb yellow = centre(folder);
        QVERIFY(qAlpha(yellow) == 255 && qRed(yellow) > qBlue(yellow) + 60);
        // As painted: the first pixels of the name cell hold the icon.
        const auto paintedIcon = [left](const QModelIndex& i) {
            const QRect cell = left->visualRect(i);
            return left->viewport()
                ->grab(QRect(cell.topLeft(), QSize(22, cell.height())))
                .toImage();
        };
        const QImage closed = paintedIcon(folder);
        left->expand(folder);
        settle(left);
        QVERIFY(paintedIcon(findRow(left, "Sub")) != closed);
    }

    // Each category of a file row, as a user who cannot tell green from red
    // and a screen reader tell it: an icon of a shape of its own, drawn in
    // the row's colour, and the category in the row's tooltip and accessible
    // text, read through the model and through accessibility. The key to
    // the colours shows the same shapes.
    void eachCategoryHasItsShapeAndWords_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("row"); // empty: the placeholder opposite "blue"
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("spoken"); // the name cell's accessible text
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("key"); // the line of the key to the colours
        QTest::newRow("only here") << int(Side::Left) << "blue"
                                   << "category-only-here"
                                   << "blue, nur hier"
                                   << "nur hier"
                                   << "img_LegendeBlau";
        QTest::newRow("newer") << int(Side::Left) << "both"
                               << "category-newer"
                               << "both, neuer"
                               << "neuer"
                               << "img_LegendeGruen";
        QTest::newRow("older") << int(Side::Right) << "both"
                               << "category-older"
                               << "both, älter"
                               << "älter"
                               << "img_LegendeRot";
        QTest::newRow("conflict") << int(Side::Left) << "x"
                                  << "category-conflict"
                                  << "x, gleiche Zeit, andere Größe"
                                  << "gleiche Zeit, andere Größe"
                                  << "img_LegendeOrange";
        QTest::newRow("placeholder") << int(Side::Right) << ""
                                     << "category-placeholder"
                                     << "fehlt hier"
                                     << "fehlt hier"
                                     << "img_LegendeGrau";
    }

    void eachCategoryHasItsShapeAndWords() {
        QFETCH(int, side);
        QFETCH(QString, row);
        QFETCH(QString, image);
        QFETCH(QString, spoken);
        QFETCH(QString, category);
        QFETCH(QString, key);
        categoryRows();
        PairTreeView* view = tree(*w, Side(side));
        const QModelIndex i = row.isEmpty() ? placeholderRow(view) : findRow(view, row);
        QVERIFY(i.isValid());

        // The picture of the program's own files, in the row's text colour.
        const QIcon icon = i.data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(this->image(icon, 16), drawn(image, 16));
        const QColor text = i.data(Qt::ForegroundRole).value<QBrush>().color();
        QCOMPARE(QColor(mostCommonOpaque(this->image(icon, 32))), text);

        // The words, in the model and as accessibility tells them.
        QVERIFY2(i.data(Qt::ToolTipRole).toString().startsWith(category),
                 qPrintable(i.data(Qt::ToolTipRole).toString()));
        QCOMPARE(i.data(Qt::AccessibleTextRole).toString(), spoken);
        QCOMPARE(i.data(Qt::AccessibleDescriptionRole).toString(), category);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
        QVERIFY(a && a->tableInterface());
        // As a screen reader meets the rows: once the view has laid them
        // out, which it does when the events come round, not at once.
        QTRY_VERIFY(a->tableInterface()->rowCount() > i.row());
        for (int column = 0; column < 3; ++column) {
            QAccessibleInterface* cell = a->tableInterface()->cellAt(i.row(), column);
            QVERIFY(cell);
            if (column == 0)
                QCOMPARE(cell->text(QAccessible::Name), spoken);
            QCOMPARE(cell->text(QAccessible::Description), category);
        }

        // The key to the colours: the same shape, and its name.
        const QLabel* line = ui<QLabel>(*w, qPrintable(key));
        const QImage keyImage = line->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(keyImage, this->image(icon, keyImage.width()));
        QCOMPARE(line->accessibleName(), category);
    }

    // No two categories look alike without their colours.
    void theShapesDifferWithoutColour() {
        categoryRows();
        const QList<QModelIndex> rows{
            findRow(tree(*w, Side::Left), "blue"), findRow(tree(*w, Side::Left), "both"),
            findRow(tree(*w, Side::Right), "both"), findRow(tree(*w, Side::Left), "x"),
            placeholderRow(tree(*w, Side::Right))};
        QList<QImage> shapes;
        for (const QModelIndex& i : rows) {
            const QImage shape =
                this->image(i.data(Qt::DecorationRole).value<QIcon>(), 16).createAlphaMask();
            for (const QImage& other : std::as_const(shapes))
                QVERIFY2(shape != other, qPrintable(i.data(Qt::AccessibleTextRole).toString()));
            shapes << shape;
        }
    }

    // A link shows as a link: its row's icon in the row's colour with a
    // mark in the corner, and what it points to in its tooltip.
    void aLinkShowsAsALink() {
        OVN_POSIX_ONLY("links made by symlink(): POSIX only");
        fx->file("L/plain", T);
        QCOMPARE(::symlink("../elsewhere/ziel.txt", fx->path("L/zeiger").constData()), 0);
        roots.openWindow();
        PairTreeView* left = tree(*w, Side::Left);
        const QModelIndex link = findRow(left, "zeiger");
        const QModelIndex plain = findRow(left, "plain");
        QVERIFY(link.isValid() && plain.isValid());
        const QImage linkImage = image(link.data(Qt::DecorationRole).value<QIcon>(), 16);
        const QImage plainImage = image(plain.data(Qt::DecorationRole).value<QIcon>(), 16);
        // Both blue (only on this side) in the centre; the corner differs.
        QCOMPARE(linkImage.pixel(8, 8), plainImage.pixel(8, 8));
        QVERIFY(linkImage.pixel(2, 13) != plainImage.pixel(2, 13));
        QCOMPARE(qAlpha(linkImage.pixel(2, 13)), 255);
        QCOMPARE(link.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("nur hier, Link\nLink auf: ../elsewhere/ziel.txt"));
        QCOMPARE(link.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("zeiger, nur hier, Link"));
        QCOMPARE(plain.data(Qt::ToolTipRole).toString(), QStringLiteral("nur hier"));
    }

    // The information dialog's picture is not square: the logo stays
    // centred, not stretched.
    void logoKeepsItsShape() {
        roots.openWindow();
        const QImage logo = ui<QLabel>(*w, "piImage")->pixmap().toImage();
        QCOMPARE(logo.size(), QSize(128, 116));
        QCOMPARE(qAlpha(logo.pixel(10, 58)), 0);
        QCOMPARE(qAlpha(logo.pixel(117, 58)), 0);
        QCOMPARE(qAlpha(logo.pixel(64, 58)), 255);
    }
};

OVN_TEST_MAIN_GUI(TestIcons)
#include "tst_icons.moc"
