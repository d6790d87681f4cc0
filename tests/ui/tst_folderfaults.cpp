// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "Unprivileged.h"
#include "catalogue/FolderStatus.h"
#include "ui/Icons.h"

#include <QLabel>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/mount.h>

using namespace treekit;

// Folders that cannot be read, trees deeper than PATH_MAX, folder links into
// a root or above it, and a file-name filter the engine gives up on: nothing
// is shown as empty, selected or copied in silence.
class TestFolderFaults : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<RecordingPresenter>& boxes = roots.boxes;
    std::unique_ptr<MainWindow>& w = roots.w;

    static QByteArray side(Side s, const QByteArray& rel) {
        return s == Side::Left ? L(rel) : R(rel);
    }

    QByteArray read(const QByteArray& rel) const {
        QFile f(QFile::decodeName(fx->path(rel)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void open(const QString& filter = QStringLiteral(".*")) { roots.openWindow(filter); }

    // A folder's mode for the length of a test; the old one comes back on
    // every path, so that the fixture can be removed.
    struct Mode {
        QByteArray path;
        Mode(const QByteArray& p, mode_t mode) : path(p) { ::chmod(path.constData(), mode); }
        ~Mode() { ::chmod(path.constData(), 0755); }
    };

    QString line(const QByteArray& rel, int error) const {
        return QFile::decodeName(fx->path(rel)) + QStringLiteral(" — ") + folderErrorText(error);
    }

    static QString report(const QStringList& lines) {
        return QStringLiteral("Diese Ordner konnten nicht gelesen werden:\r\n") +
               lines.join(QStringLiteral("\r\n"));
    }

    // Both rows of the pair: the icon of an unreadable folder, the reasons
    // as tooltip, no children.
    void expectMarked(const QString& name, Side where, const QString& reason) {
        for (Side s : {Side::Left, Side::Right}) {
            PairTreeView* view = tree(*w, s);
            const QModelIndex i = s == where ? findRow(view, name)
                                             : tree(*w, s)->indexOfPair(SideTreeModel::pairOf(
                                                   findRow(tree(*w, where), name)));
            QVERIFY(i.isValid());
            QCOMPARE(i.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                     OvnIcons::folderUnreadable().cacheKey());
            QVERIFY2(i.data(Qt::ToolTipRole).toString().contains(reason),
                     qPrintable(i.data(Qt::ToolTipRole).toString()));
            QCOMPARE(view->model()->rowCount(i), 0);
            QVERIFY(!view->model()->hasChildren(i));
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    void unreadableFoldersAreReportedMarkedAndLeftAlone() {
        OVN_RUN_UNPRIVILEGED();
        // Box can be written on the left but not listed: its file must never
        // be replaced by the right one that would look new opposite it.
        fx->dir(L("Box"));
        fx->dir(R("Box"));
        fx->content(L("Box/a.txt"), "keep", T);
        fx->content(R("Box/a.txt"), "right", T);
        // Inner cannot be opened, Peek can be listed but not entered.
        fx->dir(L("Deep"));
        fx->dir(R("Deep"));
        fx->dir(R("Deep/Inner"));
        fx->content(R("Deep/Inner/i.txt"), "i", T);
        fx->dir(R("Peek"));
        fx->content(R("Peek/p.txt"), "p", T);
        fx->content(R("plain.txt"), "plain", T);
        const Mode box(fx->path(L("Box")), 0300);
        const Mode inner(fx->path(R("Deep/Inner")), 0);
        const Mode peek(fx->path(R("Peek")), 0400);
        open();
        QVERIFY(boxes->boxes.isEmpty());

        // Opening a folder reports it at once.
        ui<PairTreeView>(*w, "trv_Rchts")
            ->expand(findRow(ui<PairTreeView>(*w, "trv_Rchts"), "Box"));
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{report({line(L("Box"), EACCES)})});
        QCOMPARE(boxes->boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        expectMarked("Box", Side::Right, line(L("Box"), EACCES));

        // A search reports all it met in one message, and selects nothing below them.
        boxes->clear();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->texts(),
                 QStringList{report({line(R("Deep/Inner"), EACCES), line(R("Peek"), EACCES)})});
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"plain.txt"});
        // Nothing in Deep was selected: it is opened by hand.
        ui<PairTreeView>(*w, "trv_Rchts")
            ->expand(findRow(ui<PairTreeView>(*w, "trv_Rchts"), "Deep"));
        settle(*w);
        expectMarked("Inner", Side::Right, line(R("Deep/Inner"), EACCES));
        expectMarked("Peek", Side::Right, line(R("Peek"), EACCES));
        QVERIFY(!findRow(ui<PairTreeView>(*w, "trv_Rchts"), "p.txt").isValid());

        boxes->clear();
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyRghtToLeft"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(read(L("plain.txt")), QByteArray("plain"));
        ::chmod(fx->path(L("Box")).constData(), 0755);
        QCOMPARE(read(L("Box/a.txt")), QByteArray("keep"));
        QVERIFY(!QFile::exists(QFile::decodeName(fx->path(L("Peek")))));
        QVERIFY(!QFile::exists(QFile::decodeName(fx->path(L("Deep/Inner")))));
    }

    void unreadableRootShowsNothing() {
        OVN_RUN_UNPRIVILEGED();
        fx->content(L("a.txt"), "keep", T);
        fx->content(R("a.txt"), "right", T + 100);
        fx->content(R("b.txt"), "b", T);
        const Mode root(fx->path("L"), 0300);
        open();
        QCOMPARE(boxes->texts(), QStringList{report({line("L", EACCES)})});
        // Opposite it every file would look new: neither side shows anything.
        QVERIFY(shownRows(ui<PairTreeView>(*w, "trv_Links")).isEmpty());
        QVERIFY(shownRows(ui<PairTreeView>(*w, "trv_Rchts")).isEmpty());
        boxes->clear();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        QVERIFY(boxes->boxes.isEmpty());
        QCOMPARE(w->session().selection().count(Side::Right).files, 0);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyRghtToLeft"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{"Keine Datei zu kopieren!"});
        ::chmod(fx->path("L").constData(), 0755);
        QCOMPARE(read(L("a.txt")), QByteArray("keep"));
        QCOMPARE(read(L("b.txt")), QByteArray("<missing>"));
    }

    // Faults that stop root too: the folder is gone or is a file by the time it is opened.
    void folderGoneSinceTheLoadIsReported_data() {
        QTest::addColumn<bool>("replacedByAFile");
        QTest::addColumn<int>("error");
        QTest::newRow("vanished") << false << ENOENT;
        QTest::newRow("replaced by a file") << true << ENOTDIR;
    }

    void folderGoneSinceTheLoadIsReported() {
        QFETCH(bool, replacedByAFile);
        QFETCH(int, error);
        fx->dir(L("D"));
        fx->dir(R("D"));
        fx->content(R("D/r.txt"), "r", T);
        open();
        QVERIFY(QDir(QFile::decodeName(fx->path(L("D")))).removeRecursively());
        if (replacedByAFile)
            fx->content(L("D"), "now a file", T);
        ui<PairTreeView>(*w, "trv_Links")->expand(findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{report({line(L("D"), error)})});
        expectMarked("D", Side::Left, line(L("D"), error));
        QVERIFY(!findRow(ui<PairTreeView>(*w, "trv_Rchts"), "r.txt").isValid());
    }

    void copyRefusesFilesBelowAnUnreadableFolder() {
        fx->dir(L("D"));
        fx->content(L("D/f.txt"), "f", T);
        open();
        ui<PairTreeView>(*w, "trv_Links")->expand(findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        settle(*w);
        click(ui<PairTreeView>(*w, "trv_Links"),
              findRow(ui<PairTreeView>(*w, "trv_Links"), "f.txt"));
        QCOMPARE(w->session().selection().count(Side::Left).files, 1);
        // Marked since the selection was made.
        w->session().rows().markUnreadable(
            SideTreeModel::pairOf(findRow(ui<PairTreeView>(*w, "trv_Links"), "D")),
            {QStringLiteral("D — gone")});
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFCopy")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts().last(),
                 "Nichts kopiert: diese Datei liegt in einem Ordner, der nicht gelesen werden "
                 "konnte:\r\n" +
                     QFile::decodeName(fx->path(L("D/f.txt"))));
        QVERIFY(!QFile::exists(QFile::decodeName(fx->path(R("D")))));
    }

    void treeDeeperThanPathMaxIsReadWhole() {
        // A chain of folders whose paths outgrow PATH_MAX, with a file and a
        // link back up at its bottom (an entry of its own, never entered);
        // built below the parent's descriptor.
        const QByteArray part(100, 'd');
        int depth = 0;
        int fd = ::open(fx->path("L").constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        while (fx->path("L").size() + depth * (part.size() + 1) < PATH_MAX + 200) {
            QCOMPARE(::mkdirat(fd, part.constData(), 0755), 0);
            const int below = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = below;
            QVERIFY(fd >= 0);
            ++depth;
        }
        const int file = ::openat(fd, "deep.txt", O_CREAT | O_WRONLY, 0644);
        QVERIFY(file >= 0);
        const timespec times[2] = {{T, 0}, {T, 0}};
        ::futimens(file, times);
        ::close(file);
        QCOMPARE(::symlinkat("..", fd, "loop"), 0);
        ::close(fd);

        const QString indent(2 * depth, u' ');
        const QStringList bottom{indent + "deep.txt:b", indent + "loop:b"};
        open();
        // Opened folder by folder.
        QModelIndex i = ui<PairTreeView>(*w, "trv_Links")->model()->index(0, 0);
        for (int level = 0; level < depth; ++level) {
            QVERIFY(i.isValid());
            ui<PairTreeView>(*w, "trv_Links")->expand(i);
            settle(*w);
            i = ui<PairTreeView>(*w, "trv_Links")->model()->index(0, 0, i);
        }
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")).mid(depth), bottom);
        QVERIFY(boxes->boxes.isEmpty());

        // The search reads it whole too, and ends.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"deep.txt", "loop"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")).mid(depth), bottom);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")).size(), depth + 2);
        QVERIFY(boxes->boxes.isEmpty());
    }

    // A folder into a root or above it (a bind mount) would read the other
    // side (or its own) into this one, and every copy would nest it once
    // more: shown, not entered. A link there is no folder but an entry of
    // its own, never entered: a search selects it, to be copied as a link.
    void foldersIntoARootOrAboveAreNotEntered_data() {
        QTest::addColumn<int>("upSide");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("mounted"); // else a link
        for (const bool mounted : {false, true}) {
            const char* how = mounted ? "bind mount" : "link";
            QTest::addRow("left, %s up above both roots", how)
                << int(Side::Left) << QByteArray("..") << mounted;
            QTest::addRow("right, %s up above both roots", how)
                << int(Side::Right) << QByteArray("..") << mounted;
            QTest::addRow("left, %s to the right root", how)
                << int(Side::Left) << QByteArray("../R") << mounted;
            QTest::addRow("right, %s to the left root", how)
                << int(Side::Right) << QByteArray("../L") << mounted;
        }
        QTest::newRow("left, link to the file system's root")
            << int(Side::Left) << QByteArray("/") << false;
    }

    void foldersIntoARootOrAboveAreNotEntered() {
        QFETCH(int, upSide);
        QFETCH(QByteArray, target);
        QFETCH(bool, mounted);
        if (mounted && ::geteuid() != 0)
            QSKIP("a bind mount needs root");
        const Side own = Side(upSide);
        const Side other = opposite(own);
        fx->content(side(own, "mine.txt"), "m", T);
        fx->content(side(other, "theirs.txt"), "t", T);
        const QByteArray up = fx->path(side(own, "up"));
        struct Unmount {
            QByteArray point;
            ~Unmount() {
                if (!point.isEmpty())
                    ::umount2(point.constData(), MNT_DETACH);
            }
        } unmount;
        if (mounted) {
            QCOMPARE(::mkdir(up.constData(), 0755), 0);
            const QByteArray from = up.left(up.lastIndexOf('/')) + '/' + target;
            QVERIFY2(::mount(from.constData(), up.constData(), nullptr, MS_BIND, nullptr) == 0,
                     std::strerror(errno));
            unmount.point = up;
        } else {
            QCOMPARE(::symlink(target.constData(), up.constData()), 0);
        }
        open();
        const QStringList ownRows = mounted ? QStringList{"up/", "mine.txt:b", ":x"}
                                            : QStringList{"mine.txt:b", ":x", "up:b"};
        const QStringList otherRows = mounted ? QStringList{"/", ":x", "theirs.txt:b"}
                                              : QStringList{":x", "theirs.txt:b", ":x"};
        if (mounted) {
            tree(*w, own)->expand(findRow(tree(*w, own), "up"));
            settle(*w);
            QCOMPARE(tree(*w, own)->model()->rowCount(findRow(tree(*w, own), "up")), 0);
        }
        QCOMPARE(shownRows(tree(*w, own)), ownRows);

        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QTest::mouseClick(own == Side::Left ? ui<QPushButton>(*w, "bbt_FindLinks")
                                            : ui<QPushButton>(*w, "bbt_FindRchts"),
                          Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, own),
                 mounted ? QStringList{"mine.txt"} : (QStringList{"mine.txt", "up"}));
        QCOMPARE(shownRows(tree(*w, own)), ownRows);
        QCOMPARE(shownRows(tree(*w, other)), otherRows);
        QVERIFY(boxes->boxes.isEmpty());
    }

    // (a+)+c|b$ makes the engine give up on these names (its match limit)
    // although b$ matches them: they must not count as "no match".
    void filterTheEngineGivesUpOnIsReported() {
        fx->dir(L("D"));
        fx->content(L("D/1b"), "1", T);
        fx->content(L("D/2b"), "2", T);
        const QByteArray runaway(40, 'a');
        for (int i = 0; i < 6; ++i)
            fx->content(L("D/" + runaway + "x" + QByteArray::number(i) + "b"), "r", T);
        open(QStringLiteral("(a+)+c|b$"));
        QVERIFY(boxes->boxes.isEmpty());
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->boxes.size(), 1);
        const QString text = boxes->boxes[0].text;
        QVERIFY2(text.contains(QString::fromLatin1(runaway + "x")) &&
                     !text.startsWith(QString::fromLatin1(runaway)),
                 qPrintable(text));
        QVERIFY(selectedNames(*w, Side::Left).isEmpty());
        QVERIFY(!ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());
    }
};

OVN_TEST_MAIN_GUI(TestFolderFaults)
#include "tst_folderfaults.moc"
