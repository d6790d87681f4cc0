// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ProfileStore.h"

#include "base/MessageTexts.h"
#include "base/OvnError.h"
#include "base/Placeholders.h"
#include "base/XmlShapeCheck.h"
#include "fs/AtomicFileWrite.h"
#include "fs/RegularFileRead.h"
#include "profiles/KeptCopy.h"
#include "profiles/ProfileNameModel.h"
#include "profiles/ProfileOrder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

const QString tagRoot = QStringLiteral("profiles");
const QString tagProfile = QStringLiteral("profil");
const QString attrId = QStringLiteral("id");
const QString tagLeft = QStringLiteral("pfadLinks");
const QString tagRight = QStringLiteral("pfadrechts"); // lower case r, as the file has always had
const QString tagFilter = QStringLiteral("filter");
// One per pattern, after the filter; a file without any loads as it always did.
const QString tagAusschluss = QStringLiteral("ausschluss");

// The quotes keep a filter of blanks only, which the XML reader would drop.
QString quoteFilter(QString filter) {
    return u'\'' + filter.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString unquoteFilter(const QString& text) {
    if (text.size() < 2)
        return QString();
    return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// QDom keeps attributes in a hash, so "first" in document order is lost; take
// the store's own "id", otherwise the smallest name, so the choice is stable.
QString firstAttributeValue(const QDomNode& node) {
    const QDomNamedNodeMap attrs = node.attributes();
    const QDomNode id = attrs.namedItem(attrId);
    if (!id.isNull())
        return id.nodeValue();
    QDomNode first = attrs.item(0);
    for (int i = 1; i < attrs.count(); ++i) {
        if (attrs.item(i).nodeName() < first.nodeName())
            first = attrs.item(i);
    }
    return first.nodeValue();
}

// The reader drops a text of blanks only; as CDATA it comes back.
bool onlyBlanks(const QString& text) {
    return !text.isEmpty() && text.trimmed().isEmpty();
}

void appendTextElement(QDomDocument& doc, QDomElement& parent, const QString& tag,
                       const QString& text) {
    QDomElement e = doc.createElement(tag);
    if (onlyBlanks(text))
        e.appendChild(doc.createCDATASection(text));
    else
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
}

// The selection sort's order, equal names included, without its n² steps.
void sortByName(ProfileList& list) {
    ProfileOrder::apply(list, ProfileOrder::selectionSort(ProfileOrder::nameRanks(list)));
}

QByteArray contentHash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The whole file; error holds "path: reason" when it cannot be read, and
// missing tells that there is no file at all.
struct FileRead {
    QByteArray bytes;
    QString error;
    bool missing = false;
};

// Far more than anyone's profiles (a thousand take some 250 KB), and little
// enough to be parsed in a few seconds without straining the memory.
constexpr qint64 ProfileFileLimit = qint64(64) << 20;

// The store writes three levels and one attribute an element. Far beyond
// that the parser takes minutes or days for a file within the size limit.
constexpr int ProfileFileDepthLimit = 64;
constexpr int ProfileFileAttributeLimit = 64;

// What is wrong with a file whose shape is beyond the limits; empty when none.
QString shapeFault(const XmlShapeCheck& shape) {
    switch (shape.outcome) {
    case XmlShapeCheck::Within:
        break;
    case XmlShapeCheck::TooDeep:
        return fillPlaceholders(
            QCoreApplication::translate(
                "profilclass",
                "mehr als %d Ebenen tief verschachtelt, zu tief für eine Profil-Datei",
                "err_too_deep"),
            {QString::number(ProfileFileDepthLimit)});
    case XmlShapeCheck::TooManyAttributes:
        return fillPlaceholders(
            QCoreApplication::translate(
                "profilclass",
                "ein Element mit mehr als %d Attributen, zu viele für eine Profil-Datei",
                "err_too_many_attributes"),
            {QString::number(ProfileFileAttributeLimit)});
    case XmlShapeCheck::OwnDeclarations:
        return QCoreApplication::translate(
            "profilclass",
            "eigene Deklarationen im Dokumenttyp (<!DOCTYPE … [ … ]>), die eine Profil-Datei "
            "nicht hat",
            "err_own_declarations");
    }
    return QString();
}

FileRead readFile(const QString& path) {
    RegularFileRead file = RegularFileRead::of(path, ProfileFileLimit);
    FileRead read;
    switch (file.outcome) {
    case RegularFileRead::Read:
        read.bytes = std::move(file.bytes);
        break;
    case RegularFileRead::Missing:
        read.missing = true;
        read.error = fileErrorMessage(path, file.reason);
        break;
    case RegularFileRead::NotRegular:
        read.error = fileErrorMessage(
            path, QCoreApplication::translate(
                      "profilclass",
                      "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)",
                      "err_not_regular"));
        break;
    case RegularFileRead::TooLarge:
        read.error = fileErrorMessage(
            path, QCoreApplication::translate("profilclass",
                                              "größer als 64 MiB, zu groß für eine Profil-Datei",
                                              "err_too_large"));
        break;
    case RegularFileRead::Failed:
        read.error = fileErrorMessage(path, file.reason);
        break;
    }
    return read;
}

} // namespace

ProfileStore::ProfileStore(QObject* parent)
    : QObject(parent), m_names(new ProfileNameModel(m_profiles, this)) {}

ProfileStore::~ProfileStore() = default;

QAbstractItemModel* ProfileStore::nameModel() const {
    return m_names;
}

// Every change of the list goes through here, so the names follow it.
template <class Change> void ProfileStore::change(Change&& change) {
    m_names->beginChange();
    struct End {
        ProfileNameModel* names;
        ~End() { names->endChange(); }
    } end{m_names};
    change(m_profiles);
}

QString ProfileStore::loadFailed() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Laden der Profile:", "err_load_profil");
}
QString ProfileStore::saveFailed() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Speichern der Profile:", "err_save_profil");
}
QString ProfileStore::noProfiles() {
    return QCoreApplication::translate("profilclass", "Es ist noch kein Profil vorhanden.",
                                       "err_prof_not_load");
}
QString ProfileStore::pathNotExists() {
    return QCoreApplication::translate("profilclass",
                                       "Der %s Pfad existiert nicht:", "err_path_not_exists");
}
QString ProfileStore::pathNotAbsolute() {
    return QCoreApplication::translate("profilclass",
                                       "Der %s Pfad ist nicht absolut:", "err_path_not_absolute");
}
QString ProfileStore::wrongFormat() {
    return QCoreApplication::translate("profilclass", "Profil-Datei hat nicht das richtige Format.",
                                       "err_wrong_profil");
}
QString ProfileStore::unstorableCharacterText() {
    return QCoreApplication::translate(
        "profilclass", "„%s“ enthält das Zeichen %s, das die Profil-Datei nicht aufnehmen kann.",
        "err_unstorable_char");
}
QString ProfileStore::keptCopyNote() {
    return QCoreApplication::translate(
        "profilclass", "Die Datei ist unverändert aufbewahrt als:\r\n%s", "kept_copy");
}
QString ProfileStore::notKeptNote() {
    return QCoreApplication::translate(
        "profilclass", "Die Datei wird nicht überschrieben, denn sie kann nicht aufbewahrt werden.",
        "not_kept");
}
QString ProfileStore::keptAtSaveNote() {
    return QCoreApplication::translate("profilclass",
                                       "Die Profil-Datei enthielt Daten, die nicht geladen waren. "
                                       "Sie sind unverändert aufbewahrt als:\r\n%s",
                                       "kept_at_save");
}

QString ProfileStore::unstorableCharacter(const QString& text, bool strict) {
    const bool blanks = onlyBlanks(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        bool bad = false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(++i));
        } else if (c.isSurrogate()) {
            bad = true; // half a pair
        } else if (code < 0x20) {
            // XML carries only tab, line feed and carriage return; a carriage
            // return in a text of blanks only does not survive the CDATA.
            bad = strict || (code != u'\t' && code != u'\n' && code != u'\r') ||
                  (code == u'\r' && blanks);
        } else if (code == 0xFFFE || code == 0xFFFF) {
            bad = true;
        }
        if (bad)
            return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QString();
}

void ProfileStore::setFileName(const QString& fileName) {
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    m_replaceable.clear();
}

QString ProfileStore::takeKeptNotice() {
    return std::exchange(m_keptNotice, QString());
}

OvnError ProfileStore::unreadable(const QString& message, const QByteArray& bytes) {
    if (m_readOnly)
        return OvnError(message);
    try {
        const KeptCopy kept = KeptCopy::keepBeside(m_fileName, bytes);
        m_replaceable = contentHash(bytes);
        return OvnError(message + QStringLiteral("\r\n") +
                        fillPlaceholders(keptCopyNote(), {QDir::toNativeSeparators(kept.path)}));
    } catch (const OvnError& e) {
        return OvnError(message + QStringLiteral("\r\n") + e.message() + QStringLiteral("\r\n") +
                        notKeptNote());
    }
}

bool ProfileStore::load() {
    change([](ProfileList& list) { list.clear(); });

    // Without a settings folder there is nothing to read (already reported).
    if (m_fileName.isEmpty())
        return false;
    const FileRead file = readFile(m_fileName);
    if (file.missing) {
        // No file in a folder that is there: the first start, nothing to report.
        if (QFileInfo(QFileInfo(m_fileName).absolutePath()).isDir())
            return false;
        throw OvnError(file.error);
    }
    // There but unreadable as a whole: it cannot be kept, so it is never
    // written over (a store that only reads never writes it anyway).
    if (!file.error.isEmpty())
        throw OvnError(m_readOnly ? file.error
                                  : file.error + QStringLiteral("\r\n") + notKeptNote());
    const QByteArray& bytes = file.bytes;

    // As the parser says where a file is not well formed.
    const auto at = [this](qint64 line, qint64 column, const QString& what) {
        return QDir::toNativeSeparators(m_fileName) +
               QStringLiteral(":%1:%2: %3")
                   .arg(QString::number(line), QString::number(column), what);
    };
    const XmlShapeCheck shape =
        XmlShapeCheck::of(bytes, ProfileFileDepthLimit, ProfileFileAttributeLimit);
    if (shape.outcome != XmlShapeCheck::Within)
        throw unreadable(at(shape.line, shape.column, shapeFault(shape)), bytes);

    QDomDocument doc;
    QString parseError;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &parseError, &line, &column))
        throw unreadable(at(line, column, parseError), bytes);
    const QDomElement root = doc.documentElement();
    if (root.tagName() != tagRoot)
        throw unreadable(wrongFormat(), bytes);

    // Tolerant on purpose: any element with an attribute is a profile.
    ProfileList loaded;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.hasAttributes())
            continue;
        Profile profile;
        profile.name = firstAttributeValue(node);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            const QString name = child.nodeName();
            const QString text = child.firstChild().nodeValue();
            if (name == tagLeft)
                profile.left = text;
            else if (name == tagRight)
                profile.right = text;
            else if (name == tagFilter)
                profile.filter = unquoteFilter(text);
            else if (name == tagAusschluss)
                profile.exclusions.append(text);
        }
        loaded.append(std::move(profile));
    }
    // The order of adding each record and sorting after it, in one pass.
    const std::vector<qsizetype> order =
        ProfileOrder::sortedAfterEachAppend(ProfileOrder::nameRanks(loaded));
    ProfileOrder::apply(loaded, order);
    change([&](ProfileList& list) { list = std::move(loaded); });
    m_replaceable = contentHash(bytes);
    return true;
}

void ProfileStore::keepUnknownContent() {
    const FileRead file = readFile(m_fileName);
    if (file.missing)
        return;
    if (!file.error.isEmpty())
        throw OvnError(file.error + QStringLiteral("\r\n") + notKeptNote());
    if (contentHash(file.bytes) == m_replaceable)
        return;
    try {
        const KeptCopy kept = KeptCopy::keepBeside(m_fileName, file.bytes);
        m_keptNotice = fillPlaceholders(keptAtSaveNote(), {QDir::toNativeSeparators(kept.path)});
    } catch (const OvnError& e) {
        throw OvnError(e.message() + QStringLiteral("\r\n") + notKeptNote());
    }
}

bool ProfileStore::save() {
    if (m_profiles.isEmpty())
        return false;
    // Never a file in some other place when the settings folder is missing.
    if (m_fileName.isEmpty())
        throw OvnError(MessageTexts::settingsFolderFailed());
    if (m_readOnly)
        throw OvnError(saveFailed());
    sortProfiles();

    // What the reader could not read back is not written.
    for (const Profile& profile : std::as_const(m_profiles)) {
        const QStringList texts =
            QStringList{profile.name, profile.left, profile.right, quoteFilter(profile.filter)} +
            profile.exclusions;
        for (const QString& text : texts) {
            const QString bad = unstorableCharacter(text);
            if (!bad.isEmpty())
                throw OvnError(fillPlaceholders(unstorableCharacterText(), {profile.name, bad}));
        }
    }

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(tagRoot);
    doc.appendChild(root);
    for (const Profile& profile : std::as_const(m_profiles)) {
        QDomElement element = doc.createElement(tagProfile);
        element.setAttribute(attrId, profile.name);
        root.appendChild(element);
        appendTextElement(doc, element, tagLeft, profile.left);
        appendTextElement(doc, element, tagRight, profile.right);
        appendTextElement(doc, element, tagFilter, quoteFilter(profile.filter));
        for (const QString& pattern : profile.exclusions)
            appendTextElement(doc, element, tagAusschluss, pattern);
    }
    const QByteArray data = doc.toByteArray(2);

    keepUnknownContent();
    // A new file beside the old one, renamed over it only when complete: a
    // crash, a full disk or a size limit keeps the previous profiles.
    writeFileAtomically(m_fileName, data);
    m_replaceable = contentHash(data);
    return true;
}

std::optional<Profile> ProfileStore::profileAt(int index) const {
    if (index < 0 || index >= m_profiles.size())
        return std::nullopt;
    return m_profiles.at(index);
}

void ProfileStore::setProfiles(const ProfileList& profiles) {
    change([&](ProfileList& list) { list = profiles; });
}

void ProfileStore::add(const Profile& profile) {
    change([&](ProfileList& list) {
        list.append(profile);
        sortByName(list);
    });
}

void ProfileStore::replace(const QString& name, const Profile& profile) {
    change([&](ProfileList& list) {
        for (Profile& p : list) {
            if (p.name == name)
                p = profile;
        }
        sortByName(list);
    });
}

bool ProfileStore::removeFirst(const QString& name) {
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles.at(i).name == name) {
            change([i](ProfileList& list) { list.removeAt(i); });
            return true;
        }
    }
    return false;
}

void ProfileStore::sortProfiles() {
    const std::vector<qsizetype> order =
        ProfileOrder::selectionSort(ProfileOrder::nameRanks(m_profiles));
    // The boxes lose their choice at a change: none when the order stays.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != qsizetype(i)) {
            change([&](ProfileList& list) { ProfileOrder::apply(list, order); });
            return;
        }
    }
}
