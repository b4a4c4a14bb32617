#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// What the stand-in for the maker's services answers, read from an answer
// file. The format, by example:
//
//   <services>
//     <firmware>
//       <!-- One per product id (decimal, as the program sends it). -->
//       <preview productId="54" filename="FB4_f_12_0005.bin" description="..."
//                date="20240611" size="786432">The change log.</preview>
//       <fault productId="53" code="ns:NoFirmware">The fault string.</fault>
//     </firmware>
//     <appUpdate versionIndex="12">
//       <currentApp available="true" fileName="..." fileSize="..." fileType="pkg"
//                   fileMd5Hash="..." description="..." versionString="3.1.0.0"
//                   versionIndex="13" url="$(origin)/downloads/..."
//                   uploadTimestamp="...">The change log.</currentApp>
//       <currentUserManual available="true" fileName="..." url="..."/>
//     </appUpdate>
//     <file path="/downloads/a.pkg" source="a.pkg" contentType="..."/>
//     <file path="/downloads/notes.txt">The file's text.</file>
//   </services>
//
// A product without a preview or fault gets an empty preview (size 0), as a
// service that knows no firmware for it would send. In place of its releases
// <appUpdate> may hold one <fault>. A fault's code is a SOAP faultcode (for
// example "SOAP-ENV:Server", or "ns:..." and "ns1:..." in the services' own
// namespaces). Attributes left out are empty or 0; "$(origin)" in any text of
// an answer stands for the stand-in's own "http://127.0.0.1:<port>". A file's
// source is a path relative to the answer file; without one the element's text
// is the file.
class StandInAnswers {
public:
    struct Fault {
        QString code;
        QString text;
    };
    struct Preview {
        bool isFault = false;
        Fault fault;
        QString description;
        QString filename;
        int date = 0;
        int size = 0;
        QString changeLog;
    };
    struct Release {
        QHash<QString, QString> fields; // by field name; a missing one is empty or 0
    };
    struct AppUpdate {
        bool present = false;
        bool isFault = false;
        Fault fault;
        int versionIndex = 0;
        Release currentApp;
        Release currentUserManual;
    };
    struct File {
        QByteArray contentType;
        QByteArray bytes;
    };

    // False with a message ("file:line: what") when the file cannot be read or
    // holds something this format does not know.
    bool load(const QString &path, QString *error);

    // The preview for a product id; an empty one for a product without.
    Preview preview(int productId) const;
    const AppUpdate &appUpdate() const { return m_appUpdate; }
    // Null when no file is served at that path.
    const File *file(const QByteArray &path) const;

    // The fields of a ReleaseDetails record, in their order on the wire.
    enum class Kind { Boolean, Int, String };
    struct Field {
        const char *name;
        Kind kind;
    };
    static const QList<Field> &releaseFields();

private:
    QHash<int, Preview> m_previews;
    AppUpdate m_appUpdate;
    QHash<QByteArray, File> m_files;
};
