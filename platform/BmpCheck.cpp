#include "platform/BmpCheck.h"

#include <cstdint>
#include <cstdlib>

namespace {

uint32_t Le(QByteArrayView bytes, qsizetype at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// Compression kinds whose pixel bytes follow from width, height and depth.
constexpr uint32_t Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;

}  // namespace

QString BmpShortfall(QByteArrayView head, qint64 fileSize)
{
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M') return {};
    const uint32_t pixelsAt = Le(head, 10, 4);
    const uint32_t infoSize = Le(head, 14, 4);
    int64_t width = 0, height = 0;
    uint32_t depth = 0, compression = Uncompressed, imageSize = 0;
    if (infoSize == 12) {  // the oldest header: 16-bit sizes
        width = Le(head, 18, 2);
        height = Le(head, 20, 2);
        depth = Le(head, 24, 2);
    } else if (infoSize >= 40 && head.size() >= 38) {
        width = int32_t(Le(head, 18, 4));
        height = std::llabs(int32_t(Le(head, 22, 4)));  // negative: stored top row first
        depth = Le(head, 28, 2);
        compression = Le(head, 30, 4);
        imageSize = Le(head, 34, 4);
    } else {
        return QStringLiteral("The image header is damaged");
    }
    if (width <= 0 || height <= 0) return QStringLiteral("The image header gives no size");

    const QString shorter = QStringLiteral("The file is shorter than its image header says");
    const int64_t room = fileSize - int64_t(pixelsAt);
    if (room < 0) return shorter;
    if (compression == Uncompressed || compression == BitFields || compression == AlphaBitFields) {
        if (depth == 0 || depth > 32) return QStringLiteral("The image header gives no colour depth");
        const int64_t rowBytes = (width * depth + 31) / 32 * 4;  // width < 2^31: no overflow
        // Divided, not multiplied: rows times height may not fit in 64 bits.
        if (rowBytes > room / height) return shorter;
    } else if (imageSize > room) {  // compressed: the header's own count
        return shorter;
    }
    return {};
}
