// The supported types, as the settings file gives them ("*.mp3;*.wav;"): the
// extensions parsed out of any text, the files they let in, and the filters
// of the add dialog.
#include "FuzzSupport.h"

#include "platform/UserDialogs.h"
#include "playlist/PathNames.h"

namespace {

// Each "." up to the next ";", found from the end backwards, independently
// of the parser.
QList<QByteArray> Expected(const QByteArray &filter)
{
    QList<QByteArray> found;
    qsizetype semicolon = -1;
    for (qsizetype p = filter.size() - 1; p >= 0; --p) {
        if (filter[p] == ';') semicolon = p;
        else if (filter[p] == '.' && semicolon >= 0) found.prepend(filter.mid(p, semicolon - p));
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // As the settings are read: lower case first.
    const QByteArray filter = AsciiLower(input);
    const QList<QByteArray> extensions = ParseExtensions(filter);
    FUZZ_CHECK(extensions == Expected(filter), "the extensions of \"%s\" differ", fuzz::Shown(filter).c_str());

    for (const QByteArray &ext : extensions) {
        // In any letter case the extension is one of the list, and it is the
        // entry that reads the same.
        const QByteArray *known = SupportedExtension(extensions, AsciiUpper(ext));
        FUZZ_CHECK(known && *known == ext, "\"%s\" is not found in its own list", fuzz::Shown(ext).c_str());
        // A file named with it is let in: its extension, from the last dot,
        // is an entry too.
        if (ext.contains('/')) continue;
        const QByteArray path = "/music/Name" + AsciiUpper(ext);
        FUZZ_CHECK(SupportedExtension(extensions, FileExtensionView(path)) != nullptr,
                   "a file \"%s\" is not let in", fuzz::Shown(path).c_str());
    }
    const QByteArray other = "/music/name.\x01other";
    FUZZ_CHECK(SupportedExtension(extensions, FileExtensionView(other)) == nullptr ||
                   extensions.contains(FileExtension(other)),
               "an extension that is not listed is let in");

    // The add dialog's filters: "description (masks)" for each pair.
    const QString windows = QString::fromUtf8(input);
    const QStringList parts = windows.split(QLatin1Char('|'));
    const QStringList qt = QtNameFilters(windows);
    FUZZ_CHECK(qt.size() == parts.size() / 2, "%d filters from %d parts", int(qt.size()), int(parts.size()));
    for (qsizetype i = 0; i < qt.size(); ++i) {
        FUZZ_CHECK(qt[i].startsWith(parts[2 * i] + QStringLiteral(" (")) && qt[i].endsWith(QLatin1Char(')')),
                   "filter %d is \"%s\"", int(i), qt[i].toStdString().c_str());
        FUZZ_CHECK(!qt[i].mid(parts[2 * i].size()).contains(QLatin1Char(';')), "a mask keeps its \";\"");
    }
    return 0;
}
