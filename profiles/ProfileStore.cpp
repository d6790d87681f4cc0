// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ProfileStore.h"

#include "options/AtomicFileWrite.h"
#include "options/MessagePresenter.h"
#include "options/OvnError.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/RegularFileRead.h"
#include "profiles/KeptCopy.h"
#include "profiles/ProfilOrder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <utility>

ProfileList ProfArr;
ProfileStore* Profiles = nullptr;

QStringList profileNames(const ProfileList& profiles) {
    QStringList names;
    names.reserve(profiles.size());
    for (const Profile& p : profiles)
        names.append(p.name);
    return names;
}

namespace {

const QString tagRoot = QStringLiteral("profiles");
const QString tagProfil = QStringLiteral("profil");
const QString attrId = QStringLiteral("id");
const QString tagLinks = QStringLiteral("pfadLinks");
const QString tagRechts = QStringLiteral("pfadrechts"); // lower case r, as the file has always had
const QString tagFilter = QStringLiteral("filter");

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

ProfileStore::ProfileStore(QObject* parent) : QObject(parent) {
    ProfArr.clear();
}

ProfileStore::~ProfileStore() {
    ProfArr.clear();
}

QString ProfileStore::ProfilErrLoad() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Laden der Profile:", "err_load_profil");
}
QString ProfileStore::ProfilErrSave() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Speichern der Profile:", "err_save_profil");
}
QString ProfileStore::ProfNotExists() {
    return QCoreApplication::translate("profilclass", "Es ist noch kein Profil vorhanden.",
                                       "err_prof_not_load");
}
QString ProfileStore::pathNotExists() {
    return QCoreApplication::translate("profilclass",
                                       "Der %s Pfad existiert nicht:", "err_path_not_exists");
}
QString ProfileStore::ErrWrongProfil() {
    return QCoreApplication::translate("profilclass", "Profil-Datei hat nicht das richtige Format.",
                                       "err_wrong_profil");
}
QString ProfileStore::ErrNotNeuNotChg() {
    return QCoreApplication::translate("profilclass", "Kein Profil geändert oder neu erstellt",
                                       "err_notneu_notchg");
}
QString ProfileStore::ErrUnstorableChar() {
    return QCoreApplication::translate(
        "profilclass", "„%s“ enthält das Zeichen %s, das die Profil-Datei nicht aufnehmen kann.",
        "err_unstorable_char");
}
QString ProfileStore::KeptCopyNote() {
    return QCoreApplication::translate(
        "profilclass", "Die Datei ist unverändert aufbewahrt als:\r\n%s", "kept_copy");
}
QString ProfileStore::NotKeptNote() {
    return QCoreApplication::translate(
        "profilclass", "Die Datei wird nicht überschrieben, denn sie kann nicht aufbewahrt werden.",
        "not_kept");
}
QString ProfileStore::KeptAtSaveNote() {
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

void ProfileStore::setProfilDatei(const QString& v) {
    if (v == m_profilDatei)
        return;
    m_profilDatei = v;
    m_replaceable.clear();
}

QString ProfileStore::takeKeptNotice() {
    return std::exchange(m_keptNotice, QString());
}

OvnError ProfileStore::unreadable(const QString& message, const QByteArray& bytes) {
    if (m_readOnly)
        return OvnError(message);
    try {
        const KeptCopy kept = KeptCopy::keepBeside(m_profilDatei, bytes);
        m_replaceable = contentHash(bytes);
        return OvnError(message + QStringLiteral("\r\n") +
                        PascalFormat(KeptCopyNote(), {QDir::toNativeSeparators(kept.path)}));
    } catch (const OvnError& e) {
        return OvnError(message + QStringLiteral("\r\n") + e.message() + QStringLiteral("\r\n") +
                        NotKeptNote());
    }
}

bool ProfileStore::load() {
    ProfArr.clear();
    // Whatever happens, a later put must not add by accident.
    struct ClearNeu {
        ProfileStore* self;
        ~ClearNeu() { self->setProfNeu(false); }
    } clearNeu{this};

    // Without a settings folder there is nothing to read (already reported).
    if (m_profilDatei.isEmpty())
        return false;
    const FileRead file = readFile(m_profilDatei);
    if (file.missing) {
        // No file in a folder that is there: the first start, nothing to report.
        if (QFileInfo(QFileInfo(m_profilDatei).absolutePath()).isDir())
            return false;
        throw OvnError(file.error);
    }
    // There but unreadable as a whole: it cannot be kept, so it is never
    // written over (a store that only reads never writes it anyway).
    if (!file.error.isEmpty())
        throw OvnError(m_readOnly ? file.error
                                  : file.error + QStringLiteral("\r\n") + NotKeptNote());
    const QByteArray& bytes = file.bytes;

    QDomDocument doc;
    QString parseError;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &parseError, &line, &column)) {
        throw unreadable(QDir::toNativeSeparators(m_profilDatei) +
                             QStringLiteral(":%1:%2: %3")
                                 .arg(QString::number(line), QString::number(column), parseError),
                         bytes);
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != tagRoot)
        throw unreadable(ErrWrongProfil(), bytes);

    // Tolerant on purpose: any element with an attribute is a profile.
    ProfileList loaded;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        setProfNeu(true);
        setProfChange(false);
        if (!node.hasAttributes())
            continue;
        Profile satz;
        satz.name = firstAttributeValue(node);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            const QString name = child.nodeName();
            const QString text = child.firstChild().nodeValue();
            if (name == tagLinks)
                satz.left = text;
            else if (name == tagRechts)
                satz.right = text;
            else if (name == tagFilter)
                satz.filter = unquoteFilter(text);
        }
        loaded.append(std::move(satz));
    }
    // The order of adding each record and sorting after it, in one pass.
    const std::vector<qsizetype> order =
        ProfilOrder::sortedAfterEachAppend(ProfilOrder::nameRanks(loaded));
    ProfilOrder::apply(loaded, order);
    ProfArr = std::move(loaded);
    m_replaceable = contentHash(bytes);
    return true;
}

void ProfileStore::keepUnknownContent() {
    const FileRead file = readFile(m_profilDatei);
    if (file.missing)
        return;
    if (!file.error.isEmpty())
        throw OvnError(file.error + QStringLiteral("\r\n") + NotKeptNote());
    if (contentHash(file.bytes) == m_replaceable)
        return;
    try {
        const KeptCopy kept = KeptCopy::keepBeside(m_profilDatei, file.bytes);
        m_keptNotice = PascalFormat(KeptAtSaveNote(), {QDir::toNativeSeparators(kept.path)});
    } catch (const OvnError& e) {
        throw OvnError(e.message() + QStringLiteral("\r\n") + NotKeptNote());
    }
}

bool ProfileStore::save() {
    if (ProfArr.isEmpty())
        return false;
    // Never a file in some other place when the settings folder is missing.
    if (m_profilDatei.isEmpty())
        throw OvnError(ProgramOptions::ErrCfgLoading());
    if (m_readOnly)
        throw OvnError(ProfilErrSave());
    sortProfiles();

    // What the reader could not read back is not written.
    for (const Profile& satz : std::as_const(ProfArr)) {
        for (const QString& text : {satz.name, satz.left, satz.right, quoteFilter(satz.filter)}) {
            const QString bad = unstorableCharacter(text);
            if (!bad.isEmpty())
                throw OvnError(PascalFormat(ErrUnstorableChar(), {satz.name, bad}));
        }
    }

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(tagRoot);
    doc.appendChild(root);
    for (const Profile& satz : std::as_const(ProfArr)) {
        QDomElement profil = doc.createElement(tagProfil);
        profil.setAttribute(attrId, satz.name);
        root.appendChild(profil);
        appendTextElement(doc, profil, tagLinks, satz.left);
        appendTextElement(doc, profil, tagRechts, satz.right);
        appendTextElement(doc, profil, tagFilter, quoteFilter(satz.filter));
    }
    const QByteArray data = doc.toByteArray(2);

    keepUnknownContent();
    // A new file beside the old one, renamed over it only when complete: a
    // crash, a full disk or a size limit keeps the previous profiles.
    writeFileAtomically(m_profilDatei, data);
    m_replaceable = contentHash(data);
    return true;
}

bool ProfileStore::profileAt(int index, Profile& satz) const {
    if (index < 0 || index >= ProfArr.size())
        return false;
    satz = ProfArr.at(index);
    return true;
}

void ProfileStore::put(const Profile& satz) {
    if (!m_profNeu && !m_profChange) {
        messagePresenter().showError(ProgramOptions::ProgShrtName(), ErrNotNeuNotChg());
        return;
    }
    if (m_profChange) {
        // Names need not be unique: every record of that name is changed.
        for (Profile& p : ProfArr) {
            if (p.name == m_profoldName)
                p = satz;
        }
    } else {
        ProfArr.append(satz);
    }
    sortProfiles();
}

void ProfileStore::sortProfiles() {
    // The selection sort's order, equal names included, without its n² steps.
    ProfilOrder::apply(ProfArr, ProfilOrder::selectionSort(ProfilOrder::nameRanks(ProfArr)));
}
