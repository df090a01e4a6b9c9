/*
 * Loads sprite sheets into the shared SpriteFrameCache and checks the frames found by name. A
 * parameterized test reads the same three frames from four plist formats and expects equal numbers
 * from all of them. The other tests cover scaling, the choice of texture, failed loads, and which
 * frames a sheet owns when it is removed. The cache is one object for the whole program, so these
 * tests depend on the resource fixture emptying it between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;

class SpriteFrameCacheTest : public restest::ResourceTest {
protected:
    // The shared instance, not owned here; the fixture clears its contents before and after each
    // test.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
};

// The parameter is the plist format number, from which the test builds its file and frame names.
class SheetFormatTest : public restest::ResourceTest, public ::testing::WithParamInterface<int> {};

TEST_P(SheetFormatTest, FramesCarryRectangleOffsetRotationAndSourceSize) {
    const int format = GetParam();
    // For format 2 this gives sheet_format2.plist with frames f2_1.png to f2_3.png. The prefix
    // keeps frames of different sheets from clashing when several are loaded together.
    const std::string plist = "sheet_format" + std::to_string(format) + ".plist";
    const std::string prefix = "f" + std::to_string(format) + "_";
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    testsupport::LogCapture log;
    frames->addSpriteFramesWithFile(plist);
    // A good sheet loads silently, so a warning counts as a failure here.
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(frames->isSheetLoaded(plist));

    SpriteFrame* first = frames->getSpriteFrameByName(prefix + "1.png");
    SpriteFrame* second = frames->getSpriteFrameByName(prefix + "2.png");
    SpriteFrame* third = frames->getSpriteFrameByName(prefix + "3.png");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(frames->getSpriteFrameByName(prefix + "4.png"), nullptr);

    // Format 0 names no picture: the plist's name with .png.
    EXPECT_EQ(first->getTexture()->getKey(), format == 0 ? "sheet_format0.png" : "sheet.png");
    // Frames of a sheet share one texture object; the comparison is by pointer.
    EXPECT_EQ(second->getTexture(), first->getTexture());

    EXPECT_EQ(first->getRect(), Rect(0, 0, 32, 48));
    EXPECT_FALSE(first->isRotated());
    EXPECT_EQ(first->getOffset(), Point(0, 0));
    EXPECT_EQ(first->getOriginalSize(), Size(32, 48));

    // The rectangle is the same whether or not the format marks the frame as rotated, so width and
    // height are those of the upright picture and are not swapped.
    EXPECT_EQ(second->getRect(), Rect(32, 0, 30, 44));
    // Only formats 2 and 3 can say a frame is rotated.
    EXPECT_EQ(second->isRotated(), format >= 2);
    EXPECT_EQ(second->getOffset(), Point(2, -3));
    EXPECT_EQ(second->getOriginalSize(), Size(36, 50));

    EXPECT_EQ(third->getRect(), Rect(80, 8, 24, 24));
    EXPECT_EQ(third->getOffset(), Point(-1, 4));
    EXPECT_EQ(third->getOriginalSize(), Size(28, 34));
    EXPECT_EQ(third->getName(), prefix + "3.png");

    // An alias is a second name for the same frame object, not a copy.
    if (format == 3) {
        EXPECT_EQ(frames->getSpriteFrameByName("f3_1_alias.png"), first);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetFormatTest, ::testing::Values(0, 1, 2, 3));

TEST_F(SpriteFrameCacheTest, SheetPixelsBecomePointsThroughTheContentScale) {
    engine::ContentScale::set(0.5f);  // the half-size art
    frames->addSpriteFramesWithFile("sheet_format2.plist");
    SpriteFrame* frame = frames->getSpriteFrameByName("f2_2.png");
    ASSERT_NE(frame, nullptr);
    // At scale 0.5 a sheet pixel covers two points: (32, 0, 30, 44) becomes (64, 0, 60, 88), the
    // offset (2, -3) becomes (4, -6) and the size 36 x 50 becomes 72 x 100. getRectInPixels()
    // still gives the sheet's own numbers.
    EXPECT_EQ(frame->getRect(), Rect(64, 0, 60, 88));
    EXPECT_EQ(frame->getOffset(), Point(4, -6));
    EXPECT_EQ(frame->getOriginalSize(), Size(72, 100));
    EXPECT_EQ(frame->getRectInPixels(), Rect(32, 0, 30, 44));
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(256, 128));
}

TEST_F(SpriteFrameCacheTest, TextureNameIsRelativeToThePlistOrGivenByTheCaller) {
    frames->addSpriteFramesWithFile("sheets/units.plist");
    // Counts upwards from unit_1.png to the first missing name, so a gap in the numbering would
    // also end the count early.
    int count = 0;
    while (frames->getSpriteFrameByName("unit_" + std::to_string(count + 1) + ".png")) ++count;
    EXPECT_EQ(count, 6);
    EXPECT_EQ(frames->getSpriteFrameByName("unit_1.png")->getTexture()->getKey(), "sheets/units_tex.png");
    EXPECT_EQ(frames->getSpriteFrameByName("unit_6.png")->getRect(), Rect(80, 0, 16, 16));

    // Left to itself this sheet uses sheet.png, as the format test shows; the name passed here
    // takes precedence.
    frames->addSpriteFramesWithFile("sheet_format1.plist", "atlas_pixels.png");
    EXPECT_EQ(frames->getSpriteFrameByName("f1_1.png")->getTexture()->getKey(), "atlas_pixels.png");

    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("tiny.png");
    // With a texture object passed in, the frames must use that very object.
    frames->addSpriteFramesWithFile("sheet_format3.plist", texture);
    EXPECT_EQ(frames->getSpriteFrameByName("f3_1.png")->getTexture(), texture);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndSayWhy) {
    struct Case {
        const char* plist;
        const char* logged;
    };
    // These fail at different stages: the picture, the format number, the XML, the file itself,
    // and a valid plist that simply has no frames.
    const Case cases[] = {
        {"sheet_missing_texture.plist", "texture no_such_picture.png of sheet_missing_texture.plist not loaded"},
        {"sheet_bad_format.plist", "format 7 of sheet_bad_format.plist not supported"},
        {"truncated.plist", "not well-formed XML in truncated.plist"},
        {"no_such_sheet.plist", "cannot read file: no_such_sheet.plist"},
        {"values.plist", "no frames in values.plist"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        frames->addSpriteFramesWithFile(c.plist);
        EXPECT_TRUE(log.contains(c.logged)) << c.plist << ": " << (log.lines().empty() ? "" : log.lines().back());
        // A sheet marked as loaded is not read again, so a failed one must stay unmarked or a
        // later attempt would be skipped.
        EXPECT_FALSE(frames->isSheetLoaded(c.plist)) << c.plist;
    }
    EXPECT_EQ(frames->count(), 0u);
    EXPECT_EQ(frames->getSpriteFrameByName("ghost_1.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsItsFramesButNotOnesStillHeld) {
    frames->addSpriteFramesWithFile("sheet_format2.plist");
    // This reference keeps the frame alive once the cache has let go of it.
    RefPtr<SpriteFrame> held = frames->getSpriteFrameByName("f2_3.png");
    frames->addSpriteFramesWithFile("sheet_format1.plist");
    EXPECT_EQ(frames->count(), 6u);

    frames->removeSpriteFramesFromFile("sheet_format2.plist");
    EXPECT_FALSE(frames->isSheetLoaded("sheet_format2.plist"));
    EXPECT_TRUE(frames->isSheetLoaded("sheet_format1.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("f2_3.png"), nullptr);
    EXPECT_EQ(frames->count(), 3u);
    // The texture goes from the texture cache as well; the held frame keeps both alive.
    engine::TextureCache::getInstance()->removeAllTextures();
    // Drains the autorelease pool, so that the frame and texture checked next are alive through
    // held and not through a release still pending.
    runFrame();
    EXPECT_EQ(held->getRect(), Rect(80, 8, 24, 24));
    EXPECT_EQ(held->getTexture()->getKey(), "sheet.png");

    // Loading it again works like the first time.
    frames->addSpriteFramesWithFile("sheet_format2.plist");
    ASSERT_NE(frames->getSpriteFrameByName("f2_3.png"), nullptr);
    // held still occupies its address, so a different pointer proves that a new frame was created.
    EXPECT_NE(frames->getSpriteFrameByName("f2_3.png"), held.get());
}

TEST_F(SpriteFrameCacheTest, ACachedNameKeepsItsFrameAndItsOwner) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("tiny.png");
    // A frame that belongs to no sheet, cached under a name the sheet also uses.
    SpriteFrame* loose = SpriteFrame::create(texture, Rect(0, 0, 2, 2));
    frames->addSpriteFrame(loose, "f2_1.png");
    frames->addSpriteFramesWithFile("sheet_format2.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("f2_1.png"), loose);  // the sheet does not replace it
    frames->removeSpriteFramesFromFile("sheet_format2.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("f2_1.png"), loose);  // nor does its removal take it
    EXPECT_EQ(frames->getSpriteFrameByName("f2_2.png"), nullptr);

    // A frame put in by hand under a sheet's name leaves that sheet's list.
    frames->addSpriteFramesWithFile("sheet_format1.plist");
    // Here the sheet came first and its frame is replaced. Ownership of the name moves with it, so
    // removing the sheet takes f1_1.png but leaves f1_2.png.
    frames->addSpriteFrame(loose, "f1_2.png");
    frames->removeSpriteFramesFromFile("sheet_format1.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("f1_2.png"), loose);
    EXPECT_EQ(frames->getSpriteFrameByName("f1_1.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, LoadingASheetTwiceReadsItOnce) {
    frames->addSpriteFramesWithFile("sheet_format2.plist");
    SpriteFrame* before = frames->getSpriteFrameByName("f2_1.png");
    // Removing a single frame does not unmark its sheet. To get the frame back, the sheet has to
    // be removed and loaded again.
    frames->removeSpriteFrameByName("f2_1.png");
    frames->addSpriteFramesWithFile("sheet_format2.plist");  // still loaded: nothing read
    EXPECT_EQ(frames->getSpriteFrameByName("f2_1.png"), nullptr);
    (void)before;

    // The pool is drained first because a reference waiting there would make a frame count as used
    // and keep it in the cache.
    runFrame();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->count(), 0u);
}

}  // namespace
