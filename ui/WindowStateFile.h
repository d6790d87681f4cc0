// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

// The window-state file: root "CONFIG", then the node path (e.g. "MainForm"),
// one element per value: <Name Value="..."/>. Written safely (new file renamed
// over the old one), so a failed write keeps the previous state. An empty
// file name (no settings folder) reads nothing and writes nothing.
class WindowStateFile {
public:
    WindowStateFile(QString fileName, QString rootNodePath);

    const QString& fileName() const { return m_fileName; }

    // Reads the values below the node path; a missing or broken file gives none.
    void read();
    // Writes all values, keeping whatever else the file held outside the node
    // path. Throws OvnError "path: reason" when the file cannot be written.
    void write() const;

    QString value(const QString& name) const { return m_values.value(name); }
    bool contains(const QString& name) const { return m_values.contains(name); }
    void setValue(const QString& name, const QString& v) { m_values.insert(name, v); }

private:
    QString m_fileName;
    QString m_rootNodePath;
    QMap<QString, QString> m_values;
};
