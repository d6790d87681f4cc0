// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"

#include <QObject>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class PairTreeView;

// What the main window shows of one side, built the same way for both: the
// group box with its tree (in the middle of the window), the count label
// with the "suchen" and "kopieren" buttons (at the bottom), and the two
// pop-up menus of the tree, one for folders and one for files. The widgets
// keep the names the window has always had ("trv_Links", "bbt_FindRchts").
class SidePane : public QObject {
    Q_OBJECT
public:
    // The group box is middle's child, for the window to lay out; the bottom
    // panel goes into bottom's layout.
    SidePane(Side side, QWidget* middle, QWidget* bottom, QObject* parent);

    Side side() const { return m_side; }
    PairTreeView* tree() const { return m_tree; }
    QGroupBox* box() const { return m_box; }
    QWidget* bottomPanel() const { return m_bottom; }

    void setRootCaption(const QString& root);
    void setCountText(const QString& text);
    void setCopyEnabled(bool enabled);
    // Which pop-up menu the tree shows from now on: the folder menu (as at
    // the start) or the file menu.
    void setMenuFor(bool folder);
    // Shows that menu at a point of the tree's viewport.
    void popUpMenu(const QPoint& viewportPos);

signals:
    void findClicked();
    void copyClicked();
    void deleteFilesClicked();
    void selectOneSideOnlyClicked();
    void deleteFolderClicked();
    void expandClicked(bool expand);

private:
    void buildBox(QWidget* middle);
    void buildBottom(QWidget* bottom);
    void buildMenus();

    Side m_side;
    QGroupBox* m_box = nullptr;
    PairTreeView* m_tree = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_copy = nullptr;
    QMenu* m_folderMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_menu = nullptr; // the one the tree shows now
};
