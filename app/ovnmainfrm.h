/*
 * Declares the main window, a QWidget with no parent by default.
 */
#pragma once

#include <QWidget>

class TovnMain : public QWidget {
    Q_OBJECT
public:
    explicit TovnMain(QWidget* parent = nullptr);
};
