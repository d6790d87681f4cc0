// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/ComparisonSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class BusyPanel;
class QWidget;

// What long work the main window is doing, and the one place where the
// window handles its events meanwhile. Reading the disk for a profile or a
// folder and searching run on the window's thread while the disk is read
// on others; while one runs, every command is refused (isBusy), a reading
// shows what it reads after a moment, a search shows how many folders it has
// read and can be cancelled, and closing the window waits for the end.
class BusyState : public QObject, public SearchProgress {
    Q_OBJECT
public:
    enum class Work { None, Reading, Searching, Copying };

    // The busy panel stands in for bottom while work shows itself; a search
    // disables top and the trees as well.
    BusyState(QWidget* top, QWidget* bottom, BusyPanel* panel, const PerSide<QWidget*>& trees,
              QObject* parent);

    Work work() const { return m_work; }
    bool isBusy() const { return m_work != Work::None; }

    // How long a read goes on before the window says what it reads, and how
    // often a search looks at the window's events (tests: 0, at once and
    // after every folder).
    void setTimes(int showReadingAfterMs, int searchLooksEveryMs) {
        m_showReadingAfter = showReadingAfterMs;
        m_searchLooksEvery = searchLooksEveryMs;
    }

    // Runs work as long work of the kind given; what names the folder a
    // reading reads. Within other work it is a part of that and just runs.
    // False, and work not run, when asked for while the window handles its
    // events in the midst of other work: the disk readers are in use.
    bool run(Work kind, const QString& what, const std::function<void()>& work);

    // Told by a reading while it waits for the disk.
    void readingGoesOn();
    // SearchProgress: told by a search; it stops when cancelled.
    void foldersRead(int count) override;
    bool cancelled() override { return m_cancel; }

    // "abbrechen" or Escape: the search stops at the next folder.
    void cancel() { m_cancel = true; }
    // Whether the window may close now. While busy it may not: the work is
    // asked to stop, and closeWhenIdle follows its end.
    bool mayClose();

signals:
    void closeWhenIdle();

private:
    void begin(Work kind, const QString& what);
    void end();
    void handleEvents(bool userInput);

    QWidget* m_top;
    QWidget* m_bottom;
    BusyPanel* m_panel;
    PerSide<QWidget*> m_trees;
    Work m_work = Work::None;
    bool m_cancel = false;
    bool m_closeAsked = false;
    bool m_inEvents = false;
    bool m_panelShown = false;
    int m_showReadingAfter = 250;
    int m_searchLooksEvery = 50;
    QString m_what;
    QElapsedTimer m_clock;
    qint64 m_lastLook = -1;
    QPointer<QWidget> m_focus; // given back when a search ends
};
