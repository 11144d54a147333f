// Skin images: a BMP file cut short or with a header that lies is refused
// with a clear error before it is decoded; what is read is a whole image of
// at least the skin's size.
#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "mainwindow/Bitmaps.h"
#include "platform/BmpCheck.h"

#include <cstdlib>

namespace {

uint64_t Le(const QByteArray &bytes, qsizetype at, int size)
{
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= uint64_t(uchar(bytes[at + i])) << (8 * i);
    return value;
}

// Whether the file holds the pixels its header declares, worked out with
// 128-bit numbers and independently of the check; true for what the check
// leaves to the decoder.
bool HoldsItsPixels(const QByteArray &file)
{
    if (file.size() < 26 || !file.startsWith("BM")) return true;
    const uint64_t pixelsAt = Le(file, 10, 4), infoSize = Le(file, 14, 4);
    __int128 width, height;
    uint64_t depth, compression = 0, imageSize = 0;
    if (infoSize == 12) {
        width = __int128(Le(file, 18, 2));
        height = __int128(Le(file, 20, 2));
        depth = Le(file, 24, 2);
    } else if (infoSize >= 40 && file.size() >= 38) {
        width = int32_t(uint32_t(Le(file, 18, 4)));
        height = int32_t(uint32_t(Le(file, 22, 4)));
        if (height < 0) height = -height;
        depth = Le(file, 28, 2);
        compression = Le(file, 30, 4);
        imageSize = Le(file, 34, 4);
    } else {
        return false;
    }
    if (width <= 0 || height <= 0) return false;
    const __int128 room = __int128(file.size()) - __int128(pixelsAt);
    if (room < 0) return false;
    if (compression == 0 || compression == 3 || compression == 6) {
        if (depth == 0 || depth > 32) return false;
        const __int128 bits = width * __int128(depth);
        const __int128 rowBytes = (bits + 31) / 32 * 4;
        return rowBytes * height <= room;
    }
    return __int128(imageSize) <= room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Other formats are their decoders' own business.
    if (!input.startsWith("BM")) return 0;
    const QString fileName = fuzz::ScratchFolder() + "pl1.bmp";
    fuzz::WriteBytes(fileName, input);

    const QString shortfall = BmpShortfall(QByteArrayView(input).first(qMin(input.size(), BmpHeaderBytes)), input.size());
    FUZZ_CHECK(shortfall.isEmpty() == HoldsItsPixels(input), "the check says \"%s\"", shortfall.toStdString().c_str());

    QImage image;
    try {
        image = ReadImage(fileName, SkinWidth, SkinHeight);
    } catch (const FileError &error) {
        const QString prefix = QStringLiteral("Cannot read the image in \"%1\". ").arg(fileName);
        FUZZ_CHECK(error.text().startsWith(prefix) && error.text().size() > prefix.size(), "the error is \"%s\"",
                   error.text().toStdString().c_str());
        FUZZ_CHECK(shortfall.isEmpty() || error.text().endsWith(shortfall), "the error does not say why");
        return 0;
    }
    FUZZ_CHECK(shortfall.isEmpty(), "a file the check refuses was read");
    FUZZ_CHECK(image.format() == QImage::Format_RGB32, "format %d", int(image.format()));
    FUZZ_CHECK(image.width() >= SkinWidth && image.height() >= SkinHeight, "%d x %d", image.width(), image.height());
    return 0;
}
