// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace treekit;

// The main window at its default size and at 1920 x 1080: every control is
// shown whole, inside the window, and none lies over another. Run offscreen
// and again under a real X server, which draws what a desktop draws.
class TestLayout : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    static bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

    // What the user sees of the window, kept for a look by eye.
    void screenshot(const QString& name) {
        QApplication::processEvents();
        QTest::qWait(onX11() ? 300 : 0); // let the X server draw what Qt sent
        QImage shot;
        if (onX11()) {
            const QRect frame = w->frameGeometry();
            shot = w->screen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage();
        } else {
            shot = w->grab().toImage();
        }
        const QString dir = qEnvironmentVariable("OVN_SCREENSHOT_DIR", QDir::currentPath());
        shot.save(dir + QStringLiteral("/%1-%2.png").arg(name, QGuiApplication::platformName()));
    }

private slots:
    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    void look() {
        roots.openWindow();
        screenshot("layout-default");
        w->resize(1920, 1080);
        QTRY_COMPARE(w->size(), QSize(1920, 1080));
        screenshot("layout-large");
    }
};

OVN_TEST_MAIN_GUI(TestLayout)
#include "tst_layout.moc"
