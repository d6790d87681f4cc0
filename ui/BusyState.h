// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/SearchProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class BusyPanel;
class QWidget;

// What long work the main window is doing, and what that allows. The work
// runs while the window goes on handling its events: the disk is read on
// other threads, a search goes on in slices, a copy or a move to the trash
// runs on a thread of its own. Meanwhile every command is refused
// (isBusy); a reading holds back the user's input to the window until its
// end and says after a moment what it reads, a search shows how many folders it has read
// and can be cancelled, a copy disables the top and the bottom panel, and
// closing the window waits for the end.
class BusyState : public QObject, public SearchProgress {
    Q_OBJECT
public:
    enum class Work {
        None,
        Reading,   // the first level of a profile, or a folder opened
        Searching, // "suchen"
        Copying,   // a copy, or a move to the trash
    };

    // The busy panel stands in for bottom while a search runs or a reading
    // takes its time; a search disables top and the trees as well.
    BusyState(QWidget* top, QWidget* bottom, BusyPanel* panel, const PerSide<QWidget*>& trees,
              QObject* parent);
    ~BusyState() override;

    Work work() const { return m_work; }
    bool isBusy() const { return m_work != Work::None; }

    // How long a reading goes on before the window says what it reads, and
    // how long a slice of a search runs before the window handles its
    // events (tests: 0, at once and after every folder).
    void setTimes(int showReadingAfterMs, int searchLooksEveryMs);
    int searchSliceMs() const { return m_searchLooksEvery; }

    // Long work of kind begins (when idle); what names the folder a reading reads.
    void begin(Work kind, const QString& what = QString());
    // It has ended: everything is as before it began, and a close asked for
    // meanwhile follows.
    void end();

    // SearchProgress: told by a search; it stops when cancelled.
    void foldersRead(int count) override;
    bool cancelled() override { return m_cancel; }

    // "abbrechen" or Escape: the search stops at the next folder.
    void cancel() { m_cancel = true; }
    // Whether the window may close now. While busy it may not: a search is
    // asked to stop, a reading and a copy go on to their end, and
    // closeWhenIdle follows.
    bool mayClose();

signals:
    void closeWhenIdle();
    // The work has ended and the window is idle again.
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldInput {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    void showReading();

    QWidget* m_top;
    QWidget* m_bottom;
    BusyPanel* m_panel;
    PerSide<QWidget*> m_trees;
    Work m_work = Work::None;
    bool m_cancel = false;
    bool m_closeAsked = false;
    bool m_panelShown = false;
    int m_showReadingAfter = 250;
    int m_searchLooksEvery = 50;
    QString m_what;
    QElapsedTimer m_clock;
    qint64 m_lastLook = -1;
    QTimer m_readingTakesTime;
    QPointer<QWidget> m_focus;     // given back when a search ends
    std::vector<HeldInput> m_held; // the user's input while a reading runs
};
