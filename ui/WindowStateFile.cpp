// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowStateFile.h"

#include "fs/AtomicFileWrite.h"
#include "fs/RegularFileRead.h"

#include <QDomDocument>

namespace {

// Loads named values from an XML file into a map and merges the map back into that file. Both
// directions parse the file anew and walk the same node path from the root; reading stops where a
// node is absent, writing creates it. Between the two, callers work on the map alone, so a changed
// value reaches the disk only through write().
QDomElement childElement(const QDomNode& parent, const QString& name) {
    return parent.firstChildElement(name);
}

// A state file is small; one far larger is none.
constexpr qint64 kLimit = qint64(64) << 20;

bool loadDocument(const QString& fileName, QDomDocument& doc) {
    const RegularFileRead read = RegularFileRead::of(fileName, kLimit);
    if (read.outcome != RegularFileRead::Read)
        return false;
    return static_cast<bool>(doc.setContent(read.bytes));
}

} // namespace

WindowStateFile::WindowStateFile(QString fileName, QString rootNodePath)
    : m_fileName(std::move(fileName)), m_rootNodePath(std::move(rootNodePath)) {}

void WindowStateFile::read() {
    // Cleared before any check, so a failed read leaves no old values behind, and values set but
    // not yet written are dropped.
    m_values.clear();
    if (m_fileName.isEmpty())
        return;
    QDomDocument doc;
    if (!loadDocument(m_fileName, doc) || doc.documentElement().tagName() != u"CONFIG")
        return;
    QDomElement node = doc.documentElement();
    // Empty parts are skipped: "A//B" means "A/B", and an empty path means the root itself.
    for (const QString& part : m_rootNodePath.split(u'/', Qt::SkipEmptyParts)) {
        node = childElement(node, part);
        if (node.isNull())
            return;
    }
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.hasAttribute(QStringLiteral("Value")))
            m_values.insert(e.tagName(), e.attribute(QStringLiteral("Value")));
}

void WindowStateFile::write() const {
    if (m_fileName.isEmpty())
        return;
    QDomDocument doc;
    if (!loadDocument(m_fileName, doc) || doc.documentElement().tagName() != u"CONFIG") {
        // A file that cannot be loaded or has another root is not merged; a new document takes its
        // place.
        doc = QDomDocument();
        doc.appendChild(doc.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        doc.appendChild(doc.createElement(QStringLiteral("CONFIG")));
    }
    QDomElement node = doc.documentElement();
    for (const QString& part : m_rootNodePath.split(u'/', Qt::SkipEmptyParts)) {
        QDomElement next = childElement(node, part);
        if (next.isNull())
            next = node.appendChild(doc.createElement(part)).toElement();
        node = next;
    }
    // Only names in the map are touched. An element whose name is not in it keeps its old value,
    // so nothing is ever removed here.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        QDomElement e = childElement(node, it.key());
        if (e.isNull())
            e = node.appendChild(doc.createElement(it.key())).toElement();
        e.setAttribute(QStringLiteral("Value"), it.value());
    }
    writeFileAtomically(m_fileName, doc.toByteArray(2));
}
