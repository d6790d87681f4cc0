/*
 * Sets up a bare, named dialog; a non-null parent deletes it.
 */
#include "profiles/dlgSuchProfil.h"

TdlgProfile::TdlgProfile(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgProfile"));
}
