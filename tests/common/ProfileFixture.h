// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The settings folder of the isolated test home and helpers to fill it.
namespace fixture {

// Follows the environment at the time of the call, so testenv::isolate has to run first.
inline QString configDir() {
#ifdef Q_OS_WIN
    return qEnvironmentVariable("APPDATA") + QStringLiteral("/qelbix/Ordovin");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ordovin");
#endif
}

inline void resetConfigDir() {
    // Deletes whatever configDir names, with all its contents, so the test home must be in place
    // by then.
    QDir(configDir()).removeRecursively();
}

struct Profile {
    QString name, left, right, filter;
    QStringList exclusions = {};
};

inline QString xmlEscape(QString s) {
    // The ampersand goes first; later it would hit the entities just made and turn "&lt;" into
    // "&amp;lt;".
    return s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// Writes a profile file the way the store writes it.
inline void writeProfiles(const QList<Profile>& profiles) {
    QDir().mkpath(configDir());
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profiles>\n");
    for (const Profile& p : profiles) {
        QString f = p.filter;
        // The filter is stored in single quotes, with those inside it doubled: a'b becomes 'a''b'.
        f.replace(u'\'', QStringLiteral("''"));
        QString exclusions;
        for (const QString& pattern : p.exclusions)
            exclusions += QStringLiteral("<ausschluss>%1</ausschluss>").arg(xmlEscape(pattern));
        // One arg call with all values fills the places in a single pass, so a "%2" within a path
        // stays text. The exclusions are already escaped and go in as markup.
        xml += QStringLiteral("  <profil id=\"%1\"><pfadLinks>%2</pfadLinks><pfadrechts>%3"
                              "</pfadrechts><filter>'%4'</filter>%5</profil>\n")
                   .arg(xmlEscape(p.name), xmlEscape(p.left), xmlEscape(p.right), xmlEscape(f),
                        exclusions);
    }
    xml += QStringLiteral("</profiles>\n");
    // WriteOnly truncates, so each call replaces the earlier profiles.
    QFile out(configDir() + QStringLiteral("/ovn_Profile.xml"));
    out.open(QIODevice::WriteOnly);
    out.write(xml.toUtf8());
}

// body goes in unescaped, so it has to be well-formed XML itself.
inline void writeWindowState(const QString& body) {
    QDir().mkpath(configDir());
    QFile out(configDir() + QStringLiteral("/Ordovin.xml"));
    out.open(QIODevice::WriteOnly);
    out.write(QStringLiteral("<?xml version=\"1.0\"?><CONFIG><MainForm>%1</MainForm></CONFIG>")
                  .arg(body)
                  .toUtf8());
}

} // namespace fixture
