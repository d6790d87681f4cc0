#pragma once

#include <QDialog>

// The profile dialog: create, edit and delete profiles and pick the current one.
class TdlgProfile : public QDialog {
    Q_OBJECT
public:
    explicit TdlgProfile(QWidget* parent = nullptr);
};
