#pragma once
// Making a program the desktop's opener of files with an extension, the
// freedesktop way: a desktop entry that names the types it opens, a MIME
// type for the extension, and the type's default application in
// mimeapps.list. Everything is written under the user's XDG folders.
#include <QString>
#include <QStringList>

// A dot and then only letters, digits, "+", "-" and "_": safe in a file name.
bool IsSafeExtension(const QString &extension);

// The MIME type shared-mime-info knows for files ending in `extension`, a
// sound or video type first where several match, or empty when it knows none.
QString KnownMimeType(const QString &extension);

// The Exec= value that starts `program` with the files opened: quoted and
// escaped as the freedesktop Desktop Entry standard asks where the path has
// a reserved character, bare otherwise.
QString DesktopExecLine(const QString &program);

// In the bytes of a mimeapps.list: `type`'s default application becomes
// `desktopId` in every [Default Applications] section (in the first one when
// no section names the type); every other line stays byte for byte, with the
// file's own line ends.
QByteArray WithDefaultApplication(const QByteArray &mimeappsList, const QByteArray &type, const QByteArray &desktopId);

// The desktop entry's MimeType= types, in order.
QStringList DesktopEntryTypes(const QByteArray &entry);

struct OpenerProgram {
    QString DesktopId;  // "velmot-opener.desktop": not the program's own entry's id, which it would shadow
    QString Name;
    QString Program;    // absolute path of the program to start
    QString Icon;       // the icon theme's name for it, or the absolute path of its icon
};

// Makes `program` the opener of `extension` (checked with IsSafeExtension),
// declaring a MIME type of its own where none is known. Each file is
// replaced whole; one that cannot be read or written throws FileError
// naming it, and the files written before it stay. Gives the MIME type.
QString MakeDefaultOpener(const OpenerProgram &program, const QString &extension);
