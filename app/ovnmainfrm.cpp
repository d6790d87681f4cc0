/*
 * Constructs the main window, setting its title and passing parent to QWidget.
 */
#include "app/ovnmainfrm.h"

TovnMain::TovnMain(QWidget* parent) : QWidget(parent) { setWindowTitle("Ordovin"); }
