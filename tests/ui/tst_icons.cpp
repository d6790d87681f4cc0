// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QIcon>
#include <QImage>

// Runs without any icon theme, as on a bare machine: every image must then be
// one the program draws itself.
class TestIcons : public QObject {
    Q_OBJECT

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

    static QList<int> buttonIndices() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 16}; }

private slots:
    void initTestCase() {
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("ordovin-no-such-theme"));
        QVERIFY(QIcon::fromTheme(QStringLiteral("application-exit")).isNull());
    }

    void everyButtonHasAnImage_data() {
        QTest::addColumn<int>("index");
        const char* names[] = {"Beenden",
                               "Info",
                               "Profile",
                               "Neu einlesen",
                               "suchen",
                               "kopieren nach rechts",
                               "kopieren nach links",
                               "Neues Profil",
                               "Profil löschen",
                               "Speichern",
                               "Ordner öffnen",
                               "Ordner schließen",
                               "Ordner löschen",
                               "Löschen"};
        const QList<int> indices = buttonIndices();
        for (int i = 0; i < indices.size(); ++i)
            QTest::newRow(names[i]) << indices[i];
    }

    void everyButtonHasAnImage() {
        QFETCH(int, index);
        const QIcon icon = OvnIcons::button(index);
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32}) {
            const QImage img = image(icon, size);
            QCOMPARE(img.size(), QSize(size, size));
            QVERIFY2(hasVisiblePixels(img), qPrintable(QString("empty at %1 px").arg(size)));
        }
        QCOMPARE(OvnIcons::button(index).cacheKey(), icon.cacheKey());
    }

    // A copy-and-paste slip (two buttons with one drawing) shows up here.
    void buttonImagesAreDistinct() {
        const QList<int> indices = buttonIndices();
        for (int i = 0; i < indices.size(); ++i)
            for (int j = i + 1; j < indices.size(); ++j)
                QVERIFY2(
                    image(OvnIcons::button(indices[i]), 24) !=
                        image(OvnIcons::button(indices[j]), 24),
                    qPrintable(QString("%1 and %2 look alike").arg(indices[i]).arg(indices[j])));
    }

    void indexWithoutImageGivesNullIcon_data() {
        QTest::addColumn<int>("index");
        for (int index : {-1, 10, 11, 15, 17, 100})
            QTest::addRow("%d", index) << index;
    }

    void indexWithoutImageGivesNullIcon() {
        QFETCH(int, index);
        QVERIFY(OvnIcons::button(index).isNull());
    }

    void treeIcons_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("centre"); // what the middle of the icon shows
        QTest::newRow("closed folder") << 0 << "folder";
        QTest::newRow("open folder") << 1 << "folder";
        QTest::newRow("green disk") << 2 << "green";
        QTest::newRow("red disk") << 3 << "red";
        QTest::newRow("blue disk") << 4 << "blue";
        QTest::newRow("grey outline disk") << 5 << "empty";
    }

    void treeIcons() {
        QFETCH(int, index);
        QFETCH(QString, centre);
        const QIcon& icon = OvnIcons::tree(index);
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QCOMPARE(&OvnIcons::tree(index), &icon);

        const QImage img = image(icon, 16);
        const QRgb c = img.pixel(8, 8);
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (centre == "folder") {
            QVERIFY(qAlpha(c) == 255 && r > b + 60 && g > b + 30);
        } else if (centre == "green") {
            QVERIFY(g > r + 40 && g > b + 40);
        } else if (centre == "red") {
            QVERIFY(r > g + 60 && r > b + 60);
        } else if (centre == "blue") {
            QVERIFY(b > r + 60 && b > g + 30);
        } else {
            QCOMPARE(qAlpha(c), 0);
            const QRgb ring = img.pixel(3, 8);
            QVERIFY(qAlpha(ring) > 100);
            QVERIFY(qAbs(qRed(ring) - qBlue(ring)) < 20 && qAbs(qRed(ring) - qGreen(ring)) < 20);
        }
    }

    void openAndClosedFolderDiffer() {
        QVERIFY(image(OvnIcons::tree(0), 16) != image(OvnIcons::tree(1), 16));
    }

    void treeIndexOutOfRangeGivesNullIcon() {
        QVERIFY(OvnIcons::tree(-1).isNull());
        QVERIFY(OvnIcons::tree(6).isNull());
    }

    void applicationIconAndLogo() {
        const QIcon& app = OvnIcons::appIcon();
        QVERIFY(!app.isNull());
        QVERIFY(app.availableSizes().contains(QSize(16, 16)));
        QVERIFY(app.availableSizes().contains(QSize(256, 256)));

        // The dialog's picture is not square: the logo stays centred, not stretched.
        const QImage logo = OvnIcons::logo(QSize(128, 116)).toImage();
        QCOMPARE(logo.size(), QSize(128, 116));
        QCOMPARE(qAlpha(logo.pixel(10, 58)), 0);
        QCOMPARE(qAlpha(logo.pixel(117, 58)), 0);
        QCOMPARE(qAlpha(logo.pixel(64, 58)), 255);
    }
};

OVN_TEST_MAIN_GUI(TestIcons)
#include "tst_icons.moc"
