/*
 * Checks how comma-separated item and gem strings become typed values, and how lookup tables turn
 * type, quality and gem kind numbers into captions, colours and picture names. A table of cases
 * drives one loop that parses each text and compares the result field by field, so a new string
 * shape needs a new row and no new code. The other tests take on null and overlong text, gem
 * stacks, and numbers the tables do not hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/items/model/ItemKinds.h"
#include "game/items/model/ItemString.h"

namespace {

using Form = ItemString::Form;

// One input text with the result expected from it. The fields are compared even where valid is
// false, because a short string still fills the fields it does have.
struct Case {
    const char* what;
    std::string text;
    Form form;
    bool valid;
    // Rows are filled by position, so a value left out shifts all those after it. In the text
    // itself the picture number, name and description sit between these numbers.
    int id, type, quality, extra, level, price, stat1, stat2;
    int s1k, s1q, s2k, s2q, s3k, s3q;
    const char* name;
    // The second field goes into this name as text, not as a number: " 7" gives "icon_item 7.png",
    // and a missing field gives "icon_item.png".
    const char* picture;
    const char* owner;
};

// A number is read as far as its digits go: "16z" gives 16, "4.9" gives 4, "1e3" gives 1, "0x10"
// and "x9" give 0. Bag rows need 17 fields; slot rows have 18 because the eighth is skipped, and
// inventory rows have 18 because the owner comes last. The lowest int is written as -2147483647 -
// 1 since 2147483648 does not fit an int literal.
const Case kCases[] = {
    {"bag form", "9101,12,玄铁剑,1,13,好剑,7,3,120,150,30,16,2,19,0,0,0",
     Form::Bag,  true,
     9101,       1,
     13,         7,
     3,          120,
     150,        30,
     16,         2,
     19,         0,
     0,          0,
     "玄铁剑",   "icon_item12.png",
     ""},
    {"slot form skips its 8th field",
     "9001,11,青铜剑,1,11,锋利,0,99,2,60,100,20,16,1,0,0,31,4",
     Form::Slot,
     true,
     9001,
     1,
     11,
     0,
     2,
     60,
     100,
     20,
     16,
     1,
     0,
     0,
     31,
     4,
     "青铜剑",
     "icon_item11.png",
     ""},
    {"inventory form with a wearer",
     "7,5,盾,2,12,x,0,0,10,1,2,0,0,0,0,0,0,赵括",
     Form::Inventory,
     true,
     7,
     2,
     12,
     0,
     0,
     10,
     1,
     2,
     0,
     0,
     0,
     0,
     0,
     0,
     "盾",
     "icon_item5.png",
     "赵括"},
    {"inventory owner 0 reads as nobody",
     "7,5,盾,2,12,x,0,0,10,1,2,0,0,0,0,0,0,0",
     Form::Inventory,
     true,
     7,
     2,
     12,
     0,
     0,
     10,
     1,
     2,
     0,
     0,
     0,
     0,
     0,
     0,
     "盾",
     "icon_item5.png",
     ""},
    {"short string: missing fields read as 0",
     "9101,12,玄铁剑,1",
     Form::Bag,
     false,
     9101,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "玄铁剑",
     "icon_item12.png",
     ""},
    {"empty slot", "0", Form::Slot, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "icon_item.png", ""},
    {"empty text", "", Form::Bag, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "icon_item.png", ""},
    {"number prefixes and junk",
     "12abc, 7,名,+2,-3,t,x9,4.9,0x10,1e3,-0,16z,2,0,0,0,0",
     Form::Bag,
     true,
     12,
     2,
     -3,
     0,
     4,
     0,
     1,
     0,
     16,
     2,
     0,
     0,
     0,
     0,
     "名",
     "icon_item 7.png",
     ""},
    {"empty fields keep the positions",
     "5,1,n,1,11,,0,0,0,0,0,16,,17,1,0,0",
     Form::Bag,
     true,
     5,
     1,
     11,
     0,
     0,
     0,
     0,
     0,
     16,
     0,
     17,
     1,
     0,
     0,
     "n",
     "icon_item1.png",
     ""},
    {"out-of-range type, quality and kind stay as sent",
     "5,1,n,9,99,t,0,0,0,0,0,99,7,-1,2,0,0",
     Form::Bag,
     true,
     5,
     9,
     99,
     0,
     0,
     0,
     0,
     0,
     99,
     7,
     -1,
     2,
     0,
     0,
     "n",
     "icon_item1.png",
     ""},
    {"numbers past int are clamped",
     "99999999999,1,n,1,11,t,0,0,-99999999999,0,0,0,0,0,0,0,0",
     Form::Bag,
     true,
     2147483647,
     1,
     11,
     0,
     0,
     -2147483647 - 1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "n",
     "icon_item1.png",
     ""},
    {"more fields than the form are ignored",
     "1,1,n,1,11,t,0,0,0,0,0,0,0,0,0,0,0,extra,more",
     Form::Bag,
     true,
     1,
     1,
     11,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     "n",
     "icon_item1.png",
     ""},
};

TEST(ItemStringTest, ReadsEachFormAndEveryMalformedString) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a value left by the row before cannot make this one
        // pass.
        ItemFields f;
        EXPECT_EQ(ItemString::parse(c.text, c.form, f), c.valid);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.quality, c.quality);
        EXPECT_EQ(f.extra, c.extra);
        EXPECT_EQ(f.level, c.level);
        EXPECT_EQ(f.price, c.price);
        EXPECT_EQ(f.stat1, c.stat1);
        EXPECT_EQ(f.stat2, c.stat2);
        EXPECT_EQ(f.sockets[0].kind, c.s1k);
        EXPECT_EQ(f.sockets[0].quality, c.s1q);
        EXPECT_EQ(f.sockets[1].kind, c.s2k);
        EXPECT_EQ(f.sockets[1].quality, c.s2q);
        EXPECT_EQ(f.sockets[2].kind, c.s3k);
        EXPECT_EQ(f.sockets[2].quality, c.s3q);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.picture, c.picture);
        EXPECT_EQ(f.owner, c.owner);
    }
}

TEST(ItemStringTest, NullAndOverlongText) {
    ItemFields f;
    // A stale id shows that parse clears the result even when there is no text to read.
    f.id = 5;
    EXPECT_FALSE(ItemString::parse(static_cast<const char*>(nullptr), Form::Bag, f));
    EXPECT_EQ(f.id, 0);

    // A name that runs over the 511 bytes is cut at a character, never inside one.
    const std::string longName(600, 'a');
    // "1,2," and the 505 letters take 509 bytes, so the three-byte character would end at byte
    // 512, past the limit of 511. It is dropped whole, and with it the rest, which leaves three
    // fields and a false result.
    std::string text = "1,2," + std::string(505, 'x') + "剑" + longName;
    EXPECT_FALSE(ItemString::parse(text, Form::Bag, f));
    EXPECT_EQ(f.name, std::string(505, 'x'));
    // The text is 2 + 3 = 5 bytes long: a limit of 4 falls inside the last character and backs up
    // to 2, while 5 keeps it all.
    EXPECT_EQ(ItemString::cutAtCharBoundary("ab剑", 4), "ab");
    EXPECT_EQ(ItemString::cutAtCharBoundary("ab剑", 5), "ab剑");
    // An inventory string keeps at most 255 bytes: its owner beyond them is lost.
    text = "1,2,n,1,11,t,0,0,0,0,0,0,0,0,0,0,0," + std::string(300, 'o');
    EXPECT_TRUE(ItemString::parse(text, Form::Inventory, f));
    // The 17 fields before the owner take 35 bytes with their commas, so 220 of its 300 letters
    // remain. The result is still true, as all 18 fields are there.
    EXPECT_EQ(f.owner.size(), 255u - 35u);
}

TEST(ItemStringTest, GemStacks) {
    GemStack stack;
    EXPECT_TRUE(GemStack::parse("88,16,3,12", stack));
    EXPECT_EQ(stack.id, 88);
    EXPECT_EQ(stack.kind, 16);
    EXPECT_EQ(stack.quality, 3);
    EXPECT_EQ(stack.count, 12);
    // The stack is reused on purpose: quality 3 and count 12 from the parse above must be
    // overwritten with 0.
    EXPECT_FALSE(GemStack::parse("88,16", stack));
    EXPECT_EQ(stack.quality, 0);
    EXPECT_EQ(stack.count, 0);
}

TEST(ItemKindsTest, TypesColoursAndGemKindsCheckWhatTheServerSends) {
    // ASSERT stops the test here, since the lines below would read through a null pointer.
    ASSERT_NE(itemkinds::itemType(4), nullptr);
    EXPECT_STREQ(itemkinds::itemType(4)->caption, "兵书");
    EXPECT_STREQ(itemkinds::itemType(4)->stat1, "闪避");
    EXPECT_STREQ(itemkinds::itemType(4)->stat2, "防御");
    for (int bad : {0, 6, -1, 1000}) {
        EXPECT_EQ(itemkinds::itemType(bad), nullptr) << bad;
        EXPECT_EQ(itemkinds::slotOfType(bad), -1) << bad;
    }
    // Types count from 1 and slots from 0, which is why an unknown type answers -1 and not 0.
    EXPECT_EQ(itemkinds::slotOfType(5), 4);

    engine::Color3B colour(1, 2, 3);
    EXPECT_TRUE(itemkinds::qualityColor(13, colour));
    EXPECT_EQ(colour, engine::Color3B(215, 65, 255));
    EXPECT_FALSE(itemkinds::qualityColor(15, colour));
    EXPECT_FALSE(itemkinds::qualityColor(10, colour));

    // The number in the name is the kind followed by the quality, so 16 and 1 give 161. A kind or
    // quality outside the table gives an empty name.
    EXPECT_EQ(itemkinds::gemPicture(16, 1), "icon_gem_161.png");
    EXPECT_EQ(itemkinds::gemPicture(30, 1), "icon_gem_301.png");
    EXPECT_EQ(itemkinds::gemPicture(16, 7), "");
    EXPECT_EQ(itemkinds::gemPicture(16, 0), "");
    EXPECT_EQ(itemkinds::gemPicture(21, 1), "");
    // The kind decides whether a bonus is a percentage: 18 and 31 get the sign, 16 does not.
    EXPECT_EQ(itemkinds::gemBonusText(18, "5"), "+5%");
    EXPECT_EQ(itemkinds::gemBonusText(31, "5"), "+5%");
    EXPECT_EQ(itemkinds::gemBonusText(16, "5"), "+5");
    EXPECT_EQ(itemkinds::gemKind(22), nullptr);
    ASSERT_NE(itemkinds::gemKind(31), nullptr);
    EXPECT_STREQ(itemkinds::gemKind(31)->emptySocket, "BaoShiKong_Cheng.png");
    EXPECT_EQ(itemkinds::consumablePicture(7652), "icon_consumalbe_7652.png");
}

}  // namespace
