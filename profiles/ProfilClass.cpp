#include "profiles/ProfilClass.h"

#include "options/MessagePresenter.h"
#include "options/OptionClass.h"
#include "options/OvnError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

TProfArr ProfArr;
TProfilClass* Profiles = nullptr;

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

QString fileMessage(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

void appendTextElement(QDomDocument& doc, QDomElement& parent, const QString& tag,
                       const QString& text) {
    QDomElement e = doc.createElement(tag);
    e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
}

} // namespace

TProfilClass::TProfilClass(QObject* parent) : QObject(parent) {
    ProfArr.clear();
}

TProfilClass::~TProfilClass() {
    ProfArr.clear();
}

QString TProfilClass::ProfilErrLoad() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Laden der Profile:", "err_load_profil");
}
QString TProfilClass::ProfilErrSave() {
    return QCoreApplication::translate("profilclass",
                                       "Fehler beim Speichern der Profile:", "err_save_profil");
}
QString TProfilClass::ProfNotExists() {
    return QCoreApplication::translate("profilclass", "Es ist noch kein Profil vorhanden.",
                                       "err_prof_not_load");
}
QString TProfilClass::pathNotExists() {
    return QCoreApplication::translate("profilclass",
                                       "Der %s Pfad existiert nicht:", "err_path_not_exists");
}
QString TProfilClass::ErrWrongProfil() {
    return QCoreApplication::translate("profilclass", "Profil-Datei hat nicht das richtige Format.",
                                       "err_wrong_profil");
}
QString TProfilClass::ErrNotNeuNotChg() {
    return QCoreApplication::translate("profilclass", "Kein Profil geändert oder neu erstellt",
                                       "err_notneu_notchg");
}

bool TProfilClass::LoadProfilFile() {
    ProfArr.clear();
    // Whatever happens, a later PutProfil must not add by accident.
    struct ClearNeu {
        TProfilClass* self;
        ~ClearNeu() { self->setProfNeu(false); }
    } clearNeu{this};

    QFile file(m_profilDatei);
    if (!file.open(QIODevice::ReadOnly))
        throw OvnError(fileMessage(m_profilDatei, file.errorString()));
    QDomDocument doc;
    QString parseError;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&file, &parseError, &line, &column)) {
        throw OvnError(QDir::toNativeSeparators(m_profilDatei) +
                       QStringLiteral(":%1:%2: %3")
                           .arg(QString::number(line), QString::number(column), parseError));
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != tagRoot)
        throw OvnError(ErrWrongProfil());

    // Tolerant on purpose: any element with an attribute is a profile.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        TProfilSatz satz;
        setProfNeu(true);
        setProfChange(false);
        if (!node.hasAttributes())
            continue;
        satz.profName = firstAttributeValue(node);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            const QString name = child.nodeName();
            const QString text = child.firstChild().nodeValue();
            if (name == tagLinks)
                satz.profLinks = text;
            else if (name == tagRechts)
                satz.profRechts = text;
            else if (name == tagFilter)
                satz.profFilter = unquoteFilter(text);
        }
        PutProfil(satz);
    }
    SortProfArr();
    return true;
}

bool TProfilClass::SaveProfilFile() {
    if (ProfArr.isEmpty())
        return false;
    SortProfArr();

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(tagRoot);
    doc.appendChild(root);
    for (const TProfilSatz& satz : std::as_const(ProfArr)) {
        QDomElement profil = doc.createElement(tagProfil);
        profil.setAttribute(attrId, satz.profName);
        root.appendChild(profil);
        appendTextElement(doc, profil, tagLinks, satz.profLinks);
        appendTextElement(doc, profil, tagRechts, satz.profRechts);
        appendTextElement(doc, profil, tagFilter, quoteFilter(satz.profFilter));
    }

    // A new file beside the old one, renamed over it only when complete: a
    // crash or a full disk keeps the previous profiles.
    QSaveFile file(m_profilDatei);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw OvnError(fileMessage(m_profilDatei, file.errorString()));
    // A short write (full disk, size limit) is no error by itself: write the
    // rest until the system names the reason.
    const QByteArray data = doc.toByteArray(2);
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            throw OvnError(fileMessage(m_profilDatei, file.errorString()));
        done += n;
    }
    if (!file.commit())
        throw OvnError(fileMessage(m_profilDatei, file.errorString()));
    return true;
}

bool TProfilClass::GetProfil(int index, TProfilSatz& satz) const {
    if (index < 0 || index >= ProfArr.size())
        return false;
    satz = ProfArr.at(index);
    return true;
}

void TProfilClass::PutProfil(const TProfilSatz& satz) {
    if (!m_profNeu && !m_profChange) {
        messagePresenter().showError(TOptionClass::ProgShrtName(), ErrNotNeuNotChg());
        return;
    }
    if (m_profChange) {
        // Names need not be unique: every record of that name is changed.
        for (TProfilSatz& p : ProfArr) {
            if (p.profName == m_profoldName)
                p = satz;
        }
    } else {
        ProfArr.append(satz);
    }
    SortProfArr();
}

void TProfilClass::SortProfArr() {
    // Byte order of UTF-8: upper case before lower case, a prefix before its extensions.
    QList<QByteArray> keys;
    keys.reserve(ProfArr.size());
    for (const TProfilSatz& p : std::as_const(ProfArr))
        keys.append(p.profName.toUtf8());

    // A selection sort on purpose: the order of equal names is the one it gives.
    const qsizetype n = ProfArr.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        qsizetype m = i;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (keys.at(j) < keys.at(m))
                m = j;
        }
        ProfArr.swapItemsAt(i, m);
        keys.swapItemsAt(i, m);
    }
}
