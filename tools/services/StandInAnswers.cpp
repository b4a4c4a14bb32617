#include "StandInAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Reads the answer file element by element; each step reports the first
// thing it cannot take, with the file's line.
class Reader {
public:
    // The reader reads from the device as given, so the caller must keep that device open while
    // the Reader is used.
    Reader(const QString &path, QIODevice *device) : m_path(path), m_xml(device) {}

    QXmlStreamReader &xml() { return m_xml; }

    // Returns false so that callers can write "return r.fail(...)"; a later failure, such as the
    // XML error load() adds after a step failed, never replaces the first message, e.g.
    // "answers.xml:12: product 5 has two answers".
    bool fail(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1:%2: %3").arg(m_path).arg(m_xml.lineNumber()).arg(what);
        return false;
    }
    QString error() const { return m_error; }

    // The element's attributes, none but the allowed ones.
    bool attributes(const QStringList &allowed, QHash<QString, QString> *out)
    {
        // Names are compared as qualified names, so a prefixed attribute must appear in allowed
        // with its prefix; the first attribute that is not allowed fails the element.
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            const QString name = a.qualifiedName().toString();
            if (!allowed.contains(name))
                return fail(
                    QStringLiteral("<%1> has no attribute %2").arg(m_xml.name().toString(), name));
            out->insert(name, a.value().toString());
        }
        return true;
    }

    // A signed 32-bit decimal number; an empty text is 0.
    bool number(const QString &text, const QString &what, int *out)
    {
        // A missing attribute arrives here as empty text, so an absent date or size reads as 0.
        if (text.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        *out = text.toInt(&ok);
        return ok || fail(QStringLiteral("%1 is not a 32-bit number: %2").arg(what, text));
    }

    bool fault(StandInAnswers::Fault *fault)
    {
        QHash<QString, QString> a;
        // productId is allowed because <fault> also answers for a product inside <firmware>;
        // inside <appUpdate> the attribute is accepted but not used.
        if (!attributes({QStringLiteral("productId"), QStringLiteral("code")}, &a)) return false;
        fault->code = a.value(QStringLiteral("code"));
        if (fault->code.isEmpty()) return fail(QStringLiteral("a <fault> needs a code"));
        // The element's text becomes the fault string; a child element inside it makes the stream
        // report an error, which the callers check through hasError().
        fault->text = m_xml.readElementText();
        return true;
    }

private:
    QString m_path;
    QXmlStreamReader m_xml;
    QString m_error;
};

bool readFirmware(Reader &r, QHash<int, StandInAnswers::Preview> *previews)
{
    QXmlStreamReader &xml = r.xml();
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        // Presence is checked on its own, because number() would take a missing productId as 0.
        if (!xml.attributes().hasAttribute(QStringLiteral("productId")))
            return r.fail(QStringLiteral("<%1> needs a productId").arg(element));
        int productId = 0;
        if (!r.number(xml.attributes().value(QStringLiteral("productId")).toString(),
                      QStringLiteral("productId"), &productId))
            return false;
        // The table is shared by every <firmware> element, so a product answered in two separate
        // <firmware> elements is caught as well.
        if (previews->contains(productId))
            return r.fail(QStringLiteral("product %1 has two answers").arg(productId));

        StandInAnswers::Preview preview;
        if (element == QLatin1String("fault")) {
            preview.isFault = true;
            if (!r.fault(&preview.fault)) return false;
        } else if (element == QLatin1String("preview")) {
            QHash<QString, QString> a;
            if (!r.attributes({"productId", "description", "filename", "date", "size"}, &a) ||
                !r.number(a.value(QStringLiteral("date")), QStringLiteral("date"), &preview.date) ||
                !r.number(a.value(QStringLiteral("size")), QStringLiteral("size"), &preview.size))
                return false;
            preview.description = a.value(QStringLiteral("description"));
            preview.filename = a.value(QStringLiteral("filename"));
            preview.changeLog = xml.readElementText();
        } else {
            return r.fail(
                QStringLiteral("<firmware> holds <preview> and <fault>, not <%1>").arg(element));
        }
        previews->insert(productId, preview);
    }
    // readNextStartElement also returns false on malformed XML, so hasError() tells that apart
    // from reaching </firmware>.
    return !xml.hasError();
}

bool readRelease(Reader &r, StandInAnswers::Release *release)
{
    // The allowed attributes are exactly the field names, changeLog included, so a changelog may
    // come as an attribute or as text.
    QStringList names;
    for (const StandInAnswers::Field &field : StandInAnswers::releaseFields())
        names << QString::fromLatin1(field.name);
    QHash<QString, QString> a;
    if (!r.attributes(names, &a)) return false;
    for (const StandInAnswers::Field &field : StandInAnswers::releaseFields()) {
        const QString name = QString::fromLatin1(field.name);
        const QString value = a.value(name);
        // Values are only checked here and stored as strings; SoapAnswers converts them again when
        // it answers.
        int unused = 0;
        if (field.kind == StandInAnswers::Kind::Int && !r.number(value, name, &unused))
            return false;
        // An empty Boolean is accepted and later goes out as "false".
        if (field.kind == StandInAnswers::Kind::Boolean && !value.isEmpty() &&
            !QStringList{"true", "false", "1", "0"}.contains(value))
            return r.fail(QStringLiteral("%1 is true, false, 1 or 0, not %2").arg(name, value));
    }
    release->fields = a;
    const QString changeLog = r.xml().readElementText();
    // Non-empty text replaces a changeLog attribute.
    if (!changeLog.isEmpty()) release->fields.insert(QStringLiteral("changeLog"), changeLog);
    return true;
}

bool readAppUpdate(Reader &r, StandInAnswers::AppUpdate *update)
{
    QXmlStreamReader &xml = r.xml();
    // present is set before the children are read, so a second <appUpdate> fails even when the
    // first one failed halfway.
    if (update->present) return r.fail(QStringLiteral("there is one <appUpdate> at most"));
    update->present = true;
    QHash<QString, QString> a;
    if (!r.attributes({QStringLiteral("versionIndex")}, &a) ||
        !r.number(a.value(QStringLiteral("versionIndex")), QStringLiteral("versionIndex"),
                  &update->versionIndex))
        return false;
    // Each kind of child may appear once; a repeat fails with its name.
    QSet<QString> seen;
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (seen.contains(element)) return r.fail(QStringLiteral("a second <%1>").arg(element));
        seen.insert(element);
        if (element == QLatin1String("currentApp")) {
            if (!readRelease(r, &update->currentApp)) return false;
        } else if (element == QLatin1String("currentUserManual")) {
            if (!readRelease(r, &update->currentUserManual)) return false;
        } else if (element == QLatin1String("fault")) {
            update->isFault = true;
            if (!r.fault(&update->fault)) return false;
        } else {
            return r.fail(QStringLiteral("<appUpdate> holds <currentApp>, <currentUserManual> "
                                         "or <fault>, not <%1>")
                              .arg(element));
        }
    }
    // A fault alone or releases alone pass; a fault together with any release does not.
    if (update->isFault && seen.size() > 1)
        return r.fail(QStringLiteral("<appUpdate> holds releases or a fault, not both"));
    return !xml.hasError();
}

bool readFile(Reader &r, const QDir &folder, QHash<QByteArray, StandInAnswers::File> *files)
{
    QHash<QString, QString> a;
    if (!r.attributes({"path", "source", "contentType"}, &a)) return false;
    // Kept as UTF-8 bytes, the key file() is later looked up by with the request target minus its
    // query.
    const QByteArray path = a.value(QStringLiteral("path")).toUtf8();
    if (!path.startsWith('/')) return r.fail(QStringLiteral("a <file> path begins with /"));
    if (files->contains(path)) return r.fail(QStringLiteral("%1 is served twice").arg(a["path"]));
    StandInAnswers::File file;
    file.contentType = a.value(QStringLiteral("contentType"), "application/octet-stream").toUtf8();
    // The text is read before the source file, so the reader moves past the element either way;
    // with a source, the text is ignored.
    const QString text = r.xml().readElementText();
    if (a.contains(QStringLiteral("source"))) {
        // A relative source is taken from the answer file's folder; an absolute one is used as it
        // stands.
        QFile source(folder.filePath(a.value(QStringLiteral("source"))));
        if (!source.open(QIODevice::ReadOnly))
            return r.fail(QStringLiteral("%1 cannot be read").arg(source.fileName()));
        file.bytes = source.readAll();
    } else {
        file.bytes = text.toUtf8();
    }
    files->insert(path, file);
    return true;
}

} // namespace

const QList<StandInAnswers::Field> &StandInAnswers::releaseFields()
{
    // This order is the order of a release's children in the app-update answer and of the
    // attributes checked in readRelease.
    static const QList<Field> fields{
        {"available", Kind::Boolean},    {"fileName", Kind::String},
        {"fileSize", Kind::Int},         {"fileType", Kind::String},
        {"fileMd5Hash", Kind::String},   {"description", Kind::String},
        {"versionString", Kind::String}, {"versionIndex", Kind::Int},
        {"url", Kind::String},           {"uploadTimestamp", Kind::Int},
        {"changeLog", Kind::String},
    };
    return fields;
}

bool StandInAnswers::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    Reader r(path, &file);
    QXmlStreamReader &xml = r.xml();
    const QDir folder = QFileInfo(path).dir();
    // A root that is not <services> fails here, unless the stream already holds an XML error,
    // which is then reported below instead.
    bool ok = xml.readNextStartElement() && xml.name() == QLatin1String("services");
    if (!ok && !xml.hasError()) r.fail(QStringLiteral("the root element is <services>"));
    while (ok && xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (element == QLatin1String("firmware"))
            ok = readFirmware(r, &m_previews);
        else if (element == QLatin1String("appUpdate"))
            ok = readAppUpdate(r, &m_appUpdate);
        else if (element == QLatin1String("file"))
            ok = readFile(r, folder, &m_files);
        else
            ok = r.fail(QStringLiteral("<services> holds <firmware>, <appUpdate> and <file>, "
                                       "not <%1>")
                            .arg(element));
    }
    // Because fail() keeps the first message, the XML error shows only when no earlier step
    // failed.
    if (xml.hasError()) r.fail(xml.errorString());
    *error = r.error();
    return error->isEmpty();
}

StandInAnswers::Preview StandInAnswers::preview(int productId) const
{
    // An unlisted product gets a default-constructed Preview.
    return m_previews.value(productId);
}

const StandInAnswers::File *StandInAnswers::file(const QByteArray &path) const
{
    const auto found = m_files.constFind(path);
    // The pointer goes into the hash and stays valid only while m_files is left unchanged.
    return found == m_files.constEnd() ? nullptr : &found.value();
}
