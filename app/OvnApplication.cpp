/*
 * Delivers events inside ErrorGuard; result stays false unless the delivery returns a value.
 */
#include "app/OvnApplication.h"

#include "app/ErrorGuard.h"

bool OvnApplication::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    ErrorGuard([&] { result = QApplication::notify(receiver, event); });
    return result;
}
