#include "platform/DesktopAssociation.h"

#include "platform/Errors.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The whole file, or nothing when there is none yet.
QByteArray ReadIfThere(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists()) return QByteArray();
    OpenForReading(file);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return data;
}

void WriteWhole(const QString &fileName, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString why;
    if (!ReplaceFile(fileName, data, &why))
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, why));
}

// A string value of a desktop entry: backslashes and control characters escaped.
QString EntryValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n')) out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t')) out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r')) out += QLatin1String("\\r");
        else out += c;
    }
    return out;
}

// A type of our own for an extension shared-mime-info does not know.
QString DeclareMimeType(const QString &extension)
{
    const QString bare = extension.mid(1).toLower();
    const QString type = QStringLiteral("application/x-velmot-") + bare;
    const QString mimeDir = DataHome() + QStringLiteral("/mime");
    WriteWhole(mimeDir + QStringLiteral("/packages/velmot-%1.xml").arg(bare),
               QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                              "  <mime-type type=\"%1\">\n"
                              "    <comment>%2 file</comment>\n"
                              "    <glob pattern=\"*.%3\"/>\n"
                              "  </mime-type>\n"
                              "</mime-info>\n")
                   .arg(type, bare.toUpper(), bare)
                   .toUtf8());
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {mimeDir});
    if (!update.waitForFinished(60000) || update.exitStatus() != QProcess::NormalExit || update.exitCode() != 0)
        throw VelmotError(QStringLiteral("Cannot update the MIME database in \"%1\". %2")
                              .arg(mimeDir, update.error() == QProcess::FailedToStart
                                                ? QStringLiteral("update-mime-database is not installed")
                                                : QString::fromLocal8Bit(update.readAllStandardError()).trimmed()));
    return type;
}

}  // namespace

bool IsSafeExtension(const QString &extension)
{
    // Anchored as a whole: "$" alone would let a final line feed through.
    static const QRegularExpression safe(QRegularExpression::anchoredPattern(QStringLiteral("\\.[A-Za-z0-9+_-]+")));
    return safe.match(extension).hasMatch();
}

QString KnownMimeType(const QString &extension)
{
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("file") + extension);
    // ".ts" is also a translation file, ".ogg" a sound and a video: a player's type first.
    for (const QMimeType &type : types) {
        if (type.name().startsWith(QLatin1String("audio/")) || type.name().startsWith(QLatin1String("video/")))
            return type.name();
    }
    return types.isEmpty() ? QString() : types.first().name();
}

QString DesktopExecLine(const QString &program)
{
    // Bare where no reserved character asks for quotes: some openers (xdg-open
    // on Debian 12 outside a known desktop) cannot start a quoted program.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes) return QString(program).replace(QLatin1Char('%'), QStringLiteral("%%")) + QStringLiteral(" %F");
    // Quoted, with the characters the Desktop Entry standard reserves inside quotes
    // escaped, and "%" doubled, since field codes start with it.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QStringLiteral("\" %F");
}

QByteArray WithDefaultApplication(const QByteArray &mimeappsList, const QByteArray &type, const QByteArray &desktopId)
{
    const QByteArray newline = mimeappsList.contains("\r\n") ? "\r\n" : "\n";
    QList<QByteArray> lines = mimeappsList.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();  // after the last line end
    for (QByteArray &line : lines)
        if (line.endsWith('\r')) line.chop(1);
    const QByteArray entry = type + '=' + desktopId + ';';

    const auto isSection = [](const QByteArray &line) { return line.trimmed().startsWith('['); };
    const auto isDefaults = [](const QByteArray &line) { return line.trimmed() == "[Default Applications]"; };
    qsizetype firstDefaults = -1;
    bool inDefaults = false, written = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i])) {
            inDefaults = isDefaults(lines[i]);
            if (inDefaults && firstDefaults < 0) firstDefaults = i;
            continue;
        }
        if (!inDefaults || lines[i].split('=').first().trimmed() != type) continue;
        // The first naming of the type becomes ours; any later one would contradict it.
        if (!written) {
            lines[i] = entry;
            written = true;
        } else {
            lines.removeAt(i--);
        }
    }
    if (!written && firstDefaults >= 0) {
        lines.insert(firstDefaults + 1, entry);
    } else if (!written) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QByteArray());
        lines << "[Default Applications]" << entry;
    }
    return lines.join(newline) + newline;
}

QStringList DesktopEntryTypes(const QByteArray &entry)
{
    for (QByteArray line : entry.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

QString MakeDefaultOpener(const OpenerProgram &program, const QString &extension)
{
    if (!IsSafeExtension(extension))
        throw VelmotError(QStringLiteral("\"%1\" is no file extension velmot can open files of").arg(extension));
    QString type = KnownMimeType(extension.toLower());
    if (type.isEmpty()) type = DeclareMimeType(extension);

    // The types it already opens stay in the entry.
    const QString entryName = DataHome() + QStringLiteral("/applications/") + program.DesktopId;
    QStringList types = DesktopEntryTypes(ReadIfThere(entryName));
    if (!types.contains(type)) types.append(type);
    // Not in the menus (the program's own entry is there): it only opens
    // files. Ignored by the desktop once the program is gone (TryExec).
    WriteWhole(entryName, QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "GenericName=Media player\n"
                                         "TryExec=%2\n"
                                         "Exec=%3\n"
                                         "Icon=%4\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "MimeType=%5;\n"
                                         "Categories=AudioVideo;Audio;Video;Player;\n")
                              .arg(EntryValue(program.Name), EntryValue(program.Program),
                                   EntryValue(DesktopExecLine(program.Program)), EntryValue(program.Icon),
                                   types.join(QLatin1Char(';')))
                              .toUtf8());

    // The desktop's cache of which entries open which types, where the tool
    // for it is installed; without it the default still holds.
    QProcess cache;
    cache.start(QStringLiteral("update-desktop-database"), {DataHome() + QStringLiteral("/applications")});
    cache.waitForFinished(30000);

    const QString listName = ConfigHome() + QStringLiteral("/mimeapps.list");
    WriteWhole(listName, WithDefaultApplication(ReadIfThere(listName), type.toUtf8(), program.DesktopId.toUtf8()));
    return type;
}
