// Reading the skins at start-up and switching them while the player runs.
#include "app/ErrorReport.h"
#include "FrameFixture.h"

namespace {

TEST(Skin, TheBitmapsAreMadeAtStartUp)
{
    FrameFixture f;
    f.startStill();
    PlayerState &s = f.state();
    EXPECT_EQ(s.FrameBitmap.size(), QSize(530, 139));
    EXPECT_EQ(s.SlideBitmap.size(), QSize(530, 278));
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
    f.render(2, 165, 70);
    s.SkinIndex = 12;
    f.mainWindow().LoadSkin();
    EXPECT_EQ(s.SkinBitmap.convertToFormat(QImage::Format_RGB32), other) << "res/pl12.bmp";
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
    f.mainWindow().FrameTick();
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, other, {0, 300}, 530, 32));
    EXPECT_TRUE(SameBlock(f.frame(), {26, 35}, other, {68 * s.ArtIndex, 232}, 68, 68));
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, other, {470, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {131, 52}, other, {272, 249}, 68, 51));
    EXPECT_INK(InkIn(f.frame(), QRect(134, 37, 40, 14), other, {275, 234}, other.pixel(529, 299)),
               "the new text colour");
    f.stop();
}

struct BadSkinCase {
    const char *name;
    QByteArray content;  // empty: no file at all
    const char *says;
};

class BadSkin : public ::testing::TestWithParam<BadSkinCase> {};

TEST_P(BadSkin, IsReportedAndTheOldSkinStaysDrawable)
{
    const BadSkinCase &c = GetParam();
    FrameFixture f;
    if (!c.content.isEmpty()) f.folder.write("res/pl7.bmp", c.content);
    f.startStill();
    PlayerState &s = f.state();
    s.SkinIndex = 7;
    EXPECT_FALSE(Guarded([&] { f.mainWindow().LoadSkin(); }));
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains(f.folder.path("res/pl7.bmp"))) << f.boxes.Errors[0].toStdString();
    EXPECT_TRUE(f.boxes.Errors[0].contains(c.says)) << f.boxes.Errors[0].toStdString();
    EXPECT_EQ(s.SkinIndex, 7) << "the next switch moves on from here";
    EXPECT_EQ(s.SkinBitmap.convertToFormat(QImage::Format_RGB32), f.skin);
    f.render(1);
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 0}, 530, 13));
    s.CurrentFile = "/WWWW.mp3";
    f.render(1);
    EXPECT_INK(InkIn(f.frame(), QRect(162, 20, 60, 14), f.skin, {162, 20}, FrameFixture::TextColor),
               "the old text colour");
    f.stop();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSkin,
                         ::testing::Values(BadSkinCase{"missing", QByteArray(), "not found"},
                                           BadSkinCase{"not_an_image", "this is no bitmap", "Cannot read"},
                                           BadSkinCase{"cut_short", QByteArray("BM\x36\x00\x00\x00", 6), "Cannot read"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Skin, ASmallerSkinReadsBlackOutsideIt)
{
    FrameFixture f;
    const QImage small = NoiseImage(200, 150, 3);
    WriteImage(f.folder, "res/pl1.bmp", small);
    f.startStill();
    PlayerState &s = f.state();
    EXPECT_EQ(s.SkinBitmap.pixel(529, 299), 0xFF000000u) << "the text colour is black";
    const QImage &frame = f.render(1);
    EXPECT_TRUE(SameBlock(frame, {0, 0}, small, {0, 0}, 10, 139)) << "the part the file has";
    EXPECT_EQ(CountColor(frame, QRect(200, 0, 10, 13), 0xFF000000u), 130) << "beyond its width";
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
    f.folder.write("config.ini", "[START]\nVOLUME=2\n");
    EXPECT_FALSE(f.start());
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains(f.folder.path(GetParam().file))) << f.boxes.Errors[0].toStdString();
    EXPECT_FALSE(f.player->playlistWindow);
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
        EXPECT_GE(skin.height(), 578);
        const QRgb text = skin.pixel(529, 299);
        // Where a text starts, the skin is far from the text's colour.
        const Spot places[] = {{162, 20}, {162, 50}, {134, 337}, {275, 234}, {23, 454}, {23, 493}, {23, 532},
                               {140, 454}, {140, 493}, {140, 532}};
        for (Spot p : places) {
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
