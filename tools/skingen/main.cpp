// velmot's skin generator: writes res/pl1.bmp ... pl3.bmp and res/menu.bmp.
//   velmot_skingen OUTPUT_FOLDER
// A new skin is a new Theme below (and SKIN_MAIN_WINDOW_MAX raised to match).
#include "SkinArt.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

const Theme Themes[] = {
    // 1: graphite, with a cool cyan light.
    {QStringLiteral("graphite"), QColor(0x3a, 0x3f, 0x47), QColor(0x1f, 0x23, 0x29), false,
     QColor(0x0d, 0x14, 0x1a), QColor(0x05, 0x08, 0x0b), QColor(0x5a, 0x61, 0x6b), QColor(0x0a, 0x0c, 0x0f),
     QColor(0x4a, 0x51, 0x5b), QColor(0x26, 0x2b, 0x32), QColor(0xc4, 0xcc, 0xd6), QColor(0x3f, 0xd0, 0xff),
     QColor(0x1c, 0x2c, 0x36), QColor(0x9e, 0xe6, 0xff), QColor(0x2b, 0x9c, 0xd8), QColor(0x7f, 0xe8, 0xd4)},
    // 2: light brushed metal, with a deep blue light.
    {QStringLiteral("brushed metal"), QColor(0xe4, 0xe7, 0xeb), QColor(0xaf, 0xb4, 0xbb), true,
     QColor(0xd4, 0xde, 0xcf), QColor(0x7c, 0x83, 0x8c), QColor(0xff, 0xff, 0xff), QColor(0x6e, 0x74, 0x7c),
     QColor(0xf7, 0xf8, 0xfa), QColor(0xb9, 0xbe, 0xc5), QColor(0x2c, 0x33, 0x3d), QColor(0x12, 0x5c, 0xd6),
     QColor(0xa9, 0xb6, 0xa4), QColor(0x14, 0x22, 0x38), QColor(0x2f, 0x6f, 0xd8), QColor(0xf0, 0xb0, 0x3a)},
    // 3: warm ember, copper on dark brown with a golden light.
    {QStringLiteral("ember"), QColor(0x8a, 0x3b, 0x22), QColor(0x4a, 0x1b, 0x10), false,
     QColor(0x24, 0x10, 0x0a), QColor(0x12, 0x07, 0x04), QColor(0xc0, 0x6a, 0x44), QColor(0x1e, 0x0a, 0x05),
     QColor(0x9a, 0x4a, 0x2c), QColor(0x5c, 0x24, 0x14), QColor(0xf6, 0xdc, 0xb8), QColor(0xff, 0xc4, 0x4a),
     QColor(0x40, 0x20, 0x14), QColor(0xff, 0xe8, 0xc0), QColor(0xff, 0x8a, 0x3c), QColor(0xff, 0xd8, 0x6a)},
};

bool writeImage(const QImage &image, const QString &path)
{
    if (image.save(path, "BMP")) return true;
    std::fprintf(stderr, "velmot_skingen: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmot_skingen OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    QDir().mkpath(out);
    bool ok = true;
    int number = 1;
    for (const Theme &theme : Themes) ok = writeImage(DrawSkin(theme), out + QStringLiteral("pl%1.bmp").arg(number++)) && ok;
    ok = writeImage(DrawMenuImage(), out + QStringLiteral("menu.bmp")) && ok;
    return ok ? 0 : 1;
}
