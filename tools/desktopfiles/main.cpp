// Writes the files that install velmot into a desktop: its desktop entry,
// whose MimeType line names the types of the default extension list as this
// machine's shared-mime-info calls them, and the icon at each size.
//
// usage: velmot_desktopfiles ICON.svg OUTDIR
#include "app/PlayerState.h"
#include "platform/DesktopAssociation.h"
#include "playlist/PathNames.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The player's own types: the audio and video ones of the default list.
QStringList DefaultMimeTypes()
{
    QStringList types;
    for (const QByteArray &extension : ParseExtensions(DefaultExtensionFilter)) {
        const QString type = KnownMimeType(QString::fromLatin1(extension));
        const bool media = type.startsWith(QLatin1String("audio/")) || type.startsWith(QLatin1String("video/"));
        if (media && !types.contains(type)) types.append(type);
    }
    return types;
}

bool Write(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTDIR\n", argv[0]);
        return 2;
    }
    const QString out = QFile::decodeName(argv[2]) + QLatin1Char('/');
    QDir().mkpath(out);

    // And its own playlists, whose type the package brings (dist/velmot-mime.xml).
    const QStringList types = DefaultMimeTypes() + QStringList{QStringLiteral("application/x-velmot-playlist")};
    if (types.size() == 1) {
        std::fprintf(stderr, "velmot_desktopfiles: this machine knows none of the player's types\n");
        return 1;
    }
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=velmot\n"
                             "GenericName=Media Player\n"
                             "Comment=Play music, films and internet radio\n"
                             "Exec=velmot %F\n"
                             "TryExec=velmot\n"
                             "Icon=velmot\n"
                             "Terminal=false\n"
                             "Categories=AudioVideo;Audio;Video;Player;\n"
                             "Keywords=music;video;player;playlist;radio;\n"
                             "MimeType=" + types.join(QLatin1Char(';')).toLatin1() + ";\n";
    if (!Write(out + QStringLiteral("velmot.desktop"), entry)) return 1;

    QSvgRenderer icon(QFile::decodeName(argv[1]));
    if (!icon.isValid()) {
        std::fprintf(stderr, "velmot_desktopfiles: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.render(&painter);
        painter.end();
        const QString dir = out + QStringLiteral("icons/%1x%1/apps/").arg(size);
        QDir().mkpath(dir);
        if (!image.save(dir + QStringLiteral("velmot.png"))) return 1;
    }
    return 0;
}
