// Reading the skins at start-up and switching them while the player runs.
#include "app/ErrorReport.h"
#include "mainwindow/Bitmaps.h"
#include "platform/BmpCheck.h"
#include "FrameFixture.h"

#include <QFile>

namespace {

// Starts the player on the fixture's own images and compares the four bitmaps the start leaves in
// the state with those images and with the window's size.
TEST(Skin, TheBitmapsAreMadeAtStartUp)
{
    FrameFixture f;
    f.startStill();
    PlayerState &s = f.state();
    EXPECT_EQ(s.FrameBitmap.size(), QSize(530, 139));
    // Two window heights, 2 x 139 = 278, because a slide keeps the target's background above the
    // old frame in this one bitmap.
    EXPECT_EQ(s.SlideBitmap.size(), QSize(530, 278));
    // QImage's == also compares the pixel format, so the loaded bitmap is brought to RGB32 first.
    EXPECT_EQ(s.SkinBitmap.convertToFormat(QImage::Format_RGB32), f.skin);
    EXPECT_EQ(s.MenuBitmap.convertToFormat(QImage::Format_RGB32), f.menu);
    f.stop();
}

TEST(Skin, ASwitchReadsTheNumberedFileAndShowsOnTheNextTick)
{
    FrameFixture f;
    const QImage other = NoiseImage(SkinWidth, SkinHeight, 12);
    WriteImage(f.folder, "res/pl12.bmp", other);
    f.startStill();
    PlayerState &s = f.state();
    // The pointer at (165, 70) lies inside the block checked below from (131, 52), which reaches
    // to x = 198 and y = 102.
    f.render(MainScreen::Menu, 165, 70);
    s.SkinIndex = 12;
    // LoadSkin takes the file number from SkinIndex, so the index has to be set first. SkinBitmap
    // changes at once; the window's frame follows when the next tick draws it.
    f.mainWindow().LoadSkin();
    EXPECT_EQ(s.SkinBitmap.convertToFormat(QImage::Format_RGB32), other) << "res/pl12.bmp";
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
    FrameTick(*f.player);
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, other, {0, 300}, 530, 32));
    // The pictures lie side by side in cells 68 pixels wide: an ArtIndex of 2 would be read from x
    // = 136.
    EXPECT_TRUE(SameBlock(f.frame(), {26, 35}, other, {68 * s.ArtIndex, 232}, 68, 68));
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, other, {470, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {131, 52}, other, {272, 249}, 68, 51));
    // The text lies on the same piece as the block above: both are shifted by (141, 197), as 134 +
    // 141 = 275 and 37 + 197 = 234. The ink is looked for against that part of the skin, and its
    // colour must be the new skin's pixel (529, 299).
    EXPECT_INK(InkIn(f.frame(), QRect(134, 37, 40, 14), other, {275, 234}, other.pixel(529, 299)),
               "the new text colour");
    f.stop();
}

// The first skin the build drew, as bytes.
QByteArray ShippedSkin()
{
    // The path is joined at compile time and leads to the build folder, not to a fixture's folder.
    // A file that cannot be opened gives an empty array.
    QFile file(QStringLiteral(VELMOT_BINARY_DIR "/res/pl1.bmp"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the low `size` bytes of `value`, lowest first: 54 in four bytes becomes 36 00 00 00 in
// hex. A negative height cast to uint32_t keeps its two's complement form, so -2 becomes FE FF FF
// FF. The array must already reach to at + size.
void PutLe(QByteArray &bytes, qsizetype at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// A 54-byte header (or `infoSize` 12: the oldest kind) and `pixelBytes` after it.
QByteArray Declaring(int32_t width, int32_t height, uint16_t depth, qsizetype pixelBytes = 16,
                     uint32_t compression = 0, uint32_t imageSize = 0, uint32_t infoSize = 40)
{
    // 14 bytes of file header come before the info header: 14 + 40 = 54, or 14 + 12 = 26 for the
    // oldest kind.
    const qsizetype headerSize = 14 + infoSize;
    QByteArray bytes(headerSize + pixelBytes, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 2, uint32_t(bytes.size()), 4);
    PutLe(bytes, 10, uint32_t(headerSize), 4);
    PutLe(bytes, 14, infoSize, 4);
    // The 12-byte header has 16-bit sizes and no compression field, so its fields sit at other
    // offsets. Every other infoSize takes the branch below, which writes up to byte 37. With
    // infoSize 20 the header ends at 34, and the last field lands in the pixel bytes, so at least
    // 4 of them are needed.
    if (infoSize == 12) {
        PutLe(bytes, 18, uint32_t(width), 2);
        PutLe(bytes, 20, uint32_t(height), 2);
        PutLe(bytes, 22, 1, 2);
        PutLe(bytes, 24, depth, 2);
    } else {
        PutLe(bytes, 18, uint32_t(width), 4);
        PutLe(bytes, 22, uint32_t(height), 4);
        PutLe(bytes, 26, 1, 2);
        PutLe(bytes, 28, depth, 2);
        PutLe(bytes, 30, compression, 4);
        PutLe(bytes, 34, imageSize, 4);
    }
    return bytes;
}

TEST(SkinCheck, ABitmapMustHoldThePixelsItsHeaderDeclares)
{
    struct Case {
        const char *what;
        QByteArray file;
        bool complete;
    };
    // A row takes its bits rounded up to 32: 33 pixels of 1 bit need 8 bytes, so two rows need 16
    // and 15 are short. Run-length coded rows have no fixed length, so there the image size in the
    // header counts, 40 bytes for 100 x 100. The largest size needs nearly 2^64 bytes, which would
    // turn negative in a signed 64-bit product.
    const Case cases[] = {
        // 3 pixels of 24 bits: 9 bytes, padded to 12 per row.
        {"rows padded to 4 bytes, whole", Declaring(3, 2, 24, 24), true},
        {"rows padded to 4 bytes, the padding of the last row missing", Declaring(3, 2, 24, 21), false},
        {"stored top row first (negative height)", Declaring(3, -2, 24, 24), true},
        {"top row first, short", Declaring(3, -2, 24, 23), false},
        {"1 bit per pixel", Declaring(33, 2, 1, 16), true},
        {"1 bit per pixel, short", Declaring(33, 2, 1, 15), false},
        {"32 bits with bit fields", Declaring(2, 2, 32, 16, 3), true},
        {"the oldest header", Declaring(4, 2, 8, 8, 0, 0, 12), true},
        {"the oldest header, short", Declaring(4, 2, 8, 7, 0, 0, 12), false},
        {"run-length coded, as many bytes as it says", Declaring(100, 100, 8, 40, 1, 40), true},
        {"run-length coded, fewer bytes than it says", Declaring(100, 100, 8, 39, 1, 40), false},
        {"no width", Declaring(0, 2, 24, 64), false},
        {"no depth", Declaring(2, 2, 0, 64), false},
        {"the largest size a header can declare", Declaring(0x7FFFFFFF, 0x7FFFFFFF, 32), false},
        {"a damaged header size", Declaring(2, 2, 24, 64, 0, 0, 20), false},
    };
    for (const Case &c : cases) {
        // The check gets the start of the file and the full length separately, so it needs no
        // pixels in memory. qMin keeps the view inside files that are shorter than BmpHeaderBytes.
        const QString why = BmpShortfall(QByteArrayView(c.file).first(qMin(c.file.size(), BmpHeaderBytes)),
                                         c.file.size());
        // An empty answer means that nothing is missing; otherwise the text gives the reason.
        EXPECT_EQ(why.isEmpty(), c.complete) << c.what << ": " << why.toStdString();
    }
    // Other formats are left to their readers.
    EXPECT_TRUE(BmpShortfall("\x89PNG\r\n\x1A\n", 8).isEmpty());
    // Two bytes hold no sizes to compare, so no shortfall is reported. The cut_short case below
    // shows such a file failing with "Cannot read" instead.
    EXPECT_TRUE(BmpShortfall("BM", 2).isEmpty());
    // The shipped skins are whole.
    const QByteArray shipped = ShippedSkin();
    // Must stop the test here, because first() below may not reach past the end of an empty array.
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_TRUE(BmpShortfall(QByteArrayView(shipped).first(BmpHeaderBytes), shipped.size()).isEmpty());
}

struct BadSkinCase {
    const char *name;
    QByteArray content;  // empty: no file at all
    // A part of the text that the error box has to contain, which tells the refusals apart.
    const char *says;
};

class BadSkin : public ::testing::TestWithParam<BadSkinCase> {};

TEST_P(BadSkin, IsReportedAndTheOldSkinStaysDrawable)
{
    const BadSkinCase &c = GetParam();
    FrameFixture f;
    // Without content nothing is written, so the "missing" case relies on the folder having no
    // pl7.bmp of its own.
    if (!c.content.isEmpty()) f.folder.write("res/pl7.bmp", c.content);
    f.startStill();
    PlayerState &s = f.state();
    s.SkinIndex = 7;
    // The failed load leaves the call as an error; Guarded turns it into one box and returns
    // false.
    EXPECT_FALSE(Guarded([&] { f.mainWindow().LoadSkin(); }));
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains(f.folder.path("res/pl7.bmp"))) << f.boxes.Errors[0].toStdString();
    EXPECT_TRUE(f.boxes.Errors[0].contains(c.says)) << f.boxes.Errors[0].toStdString();
    EXPECT_EQ(s.SkinIndex, 7) << "the next switch moves on from here";
    // The index has moved on but the pixels have not: a failed load must leave the previous bitmap
    // whole, as the next frame is drawn from it.
    EXPECT_EQ(s.SkinBitmap.convertToFormat(QImage::Format_RGB32), f.skin);
    f.render(MainScreen::Player);
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 0}, 530, 13));
    // A name with wide letters puts ink into the small rectangle checked below, which shows that
    // the text colour was kept along with the picture.
    s.CurrentFile = "/WWWW.mp3";
    f.render(MainScreen::Player);
    EXPECT_INK(InkIn(f.frame(), QRect(162, 20, 60, 14), f.skin, {162, 20}, FrameFixture::TextColor),
               "the old text colour");
    f.stop();
}

// The cases fail at different steps. 100000 x 100000 at 24 bits needs 30,000,000,000 bytes, so the
// length check refuses it. The run-length coded files hold the 40 bytes they declare and get past
// that check; 16000 then exceeds the limit of 2048 per side. A row of 2049 pixels of 1 bit takes
// 260 bytes, so that file is whole and only its width is refused.
INSTANTIATE_TEST_SUITE_P(Cases, BadSkin,
                         ::testing::Values(BadSkinCase{"missing", QByteArray(), "not found"},
                                           BadSkinCase{"not_an_image", "this is no bitmap", "Cannot read"},
                                           BadSkinCase{"cut_short", QByteArray("BM\x36\x00\x00\x00", 6), "Cannot read"},
                                           BadSkinCase{"cut_in_its_pixels", ShippedSkin().left(ShippedSkin().size() / 2),
                                                       "shorter than its image header says"},
                                           BadSkinCase{"one_byte_short", ShippedSkin().chopped(1),
                                                       "shorter than its image header says"},
                                           BadSkinCase{"declares_100000_square", Declaring(100000, 100000, 24),
                                                       "shorter than its image header says"},
                                           // 16000 x 16000 at 8 bits is within what the toolkit decodes.
                                           BadSkinCase{"run_length_coded_declares_16000_square",
                                                       Declaring(16000, 16000, 8, 40, 1, 40),
                                                       "Its header declares 16000 x 16000 pixels; an image has "
                                                       "at most 2048 x 2048"},
                                           BadSkinCase{"run_length_coded_declares_100000_square",
                                                       Declaring(100000, 100000, 8, 40, 1, 40), "Cannot read"},
                                           BadSkinCase{"whole_and_one_pixel_too_wide", Declaring(2049, 1, 1, 260),
                                                       "Its header declares 2049 x 1 pixels"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Skin, AnImageOfTheLargestSizeIsRead)
{
    TestFolder folder;
    // At 1 bit per pixel a row takes MaxImageSide / 8 bytes: for a side of 2048 that is 256,
    // already a multiple of 4, so no padding is added.
    folder.write("res/large.bmp", Declaring(MaxImageSide, MaxImageSide, 1, MaxImageSide / 8 * MaxImageSide));
    EXPECT_EQ(ReadImage(folder.path("res/large.bmp"), 0, 0).size(), QSize(MaxImageSide, MaxImageSide));
}

TEST(Skin, ASmallerSkinReadsBlackOutsideIt)
{
    FrameFixture f;
    const QImage small = NoiseImage(200, 150, 3);
    // Written before the start, since the start reads pl1.bmp.
    WriteImage(f.folder, "res/pl1.bmp", small);
    f.startStill();
    PlayerState &s = f.state();
    // Pixel (529, 299) lies outside the 200 x 150 file, yet it must be readable and opaque black.
    EXPECT_EQ(s.SkinBitmap.pixel(529, 299), 0xFF000000u) << "the text colour is black";
    const QImage &frame = f.render(MainScreen::Player);
    EXPECT_TRUE(SameBlock(frame, {0, 0}, small, {0, 0}, 10, 139)) << "the part the file has";
    EXPECT_EQ(CountColor(frame, QRect(200, 0, 10, 13), 0xFF000000u), 130) << "beyond its width";
    // Columns 171 to 199 are within the file's width, so black there shows that the button's
    // picture comes from a part of the skin the file lacks.
    EXPECT_EQ(CountColor(frame, QRect(171, 99, 36, 36), 0xFF000000u), 36 * 36) << "the play button";
    f.stop();
}

struct MissingFileCase {
    const char *name;
    const char *file;
};

class StartWithout : public ::testing::TestWithParam<MissingFileCase> {};

TEST_P(StartWithout, EndsTheStartAndWritesNothing)
{
    PlayerFixture f;
    QFile::remove(f.folder.path(GetParam().file));
    // A short file on purpose: a save that wrote the other settings would change its bytes, and
    // the comparison after Shutdown would show it.
    f.folder.write("config.ini", "[START]\nVOLUME=2\n");
    EXPECT_FALSE(f.start());
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains(f.folder.path(GetParam().file))) << f.boxes.Errors[0].toStdString();
    EXPECT_FALSE(f.player->playlistWindow);
    // Shutdown also has to work after a failed start, and it must not save a state that was never
    // fully read.
    f.player->Shutdown();
    EXPECT_EQ(f.folder.read("config.ini"), "[START]\nVOLUME=2\n");
    EXPECT_FALSE(f.folder.exists("playlist.velmot"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StartWithout,
                         ::testing::Values(MissingFileCase{"skin", "res/pl1.bmp"},
                                           MissingFileCase{"about_image", "res/menu.bmp"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Skin, TheShippedSkinsAreCompleteAndTheirTextColourIsNotTheirBackground)
{
    TestFolder folder;
    for (int n = 1; n <= 3; ++n) {
        QImage skin(folder.path(QStringLiteral("res/pl%1.bmp").arg(n)));
        ASSERT_FALSE(skin.isNull()) << n;
        EXPECT_GE(skin.width(), 530);
        // The settings screen's background starts at row 439 and is one window high: 439 + 139 =
        // 578.
        EXPECT_GE(skin.height(), 578);
        const QRgb text = skin.pixel(529, 299);
        // Where a text starts, the skin is far from the text's colour.
        const Spot places[] = {{162, 20}, {162, 50}, {134, 337}, {275, 234}, {23, 454}, {23, 493}, {23, 532},
                               {140, 454}, {140, 493}, {140, 532}};
        for (Spot p : places) {
            // Looks a little inside the text's place: (162, 20) is judged by the pixel at (164,
            // 26).
            const QRgb under = skin.pixel(p.x + 2, p.y + 6);
            const int distance = std::abs(qGray(under) - qGray(text));
            EXPECT_GT(distance, 90) << "skin " << n << " at (" << p.x << ", " << p.y << ")";
        }
    }
    QImage menu(folder.path("res/menu.bmp"));
    EXPECT_GE(menu.width(), 530);
    EXPECT_GE(menu.height(), 197);
    EXPECT_GT(qGray(menu.pixel(244, 13)), 200) << "light where the black about lines go";
    EXPECT_GT(qGray(menu.pixel(244, 36)), 200);
}

}  // namespace
