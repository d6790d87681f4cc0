// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DisplayCheck.h"

#include "base/LanguageLoader.h"

#include <QCoreApplication>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file, function, category; // what the context pointed into
    int line = 0;
};

// A message handler is a plain function: what it needs lives here, for as
// long as one DisplayCheck does.
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage>* held = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        HeldMessage& m = held->emplaceBack();
        m.type = type;
        m.text = text;
        m.file = context.file;
        m.function = context.function;
        m.category = context.category;
        m.line = context.line;
        return;
    }
    // The application object exists by now: the line speaks the user's language.
    if (QCoreApplication* app = QCoreApplication::instance())
        installTranslation(*app, QCoreApplication::arguments());
    const QString line = QCoreApplication::translate(
        "commandline",
        "ordovin: Kein Bildschirm erreichbar (DISPLAY oder WAYLAND_DISPLAY). Das Fenster braucht "
        "einen; „ordovin-sync“ arbeitet ohne.",
        "no_display");
    std::fputs(qUtf8Printable(line + u'\n'), stderr);
    std::fflush(stderr);
    // Half-made Qt objects are not torn down.
    std::_Exit(1);
}

} // namespace

DisplayCheck::DisplayCheck() {
    held = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(handle);
}

DisplayCheck::~DisplayCheck() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : std::as_const(*held)) {
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    delete held;
    held = nullptr;
}
