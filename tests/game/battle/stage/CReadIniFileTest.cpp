/*
 * Checks the reader of stage files at two levels. The first tests feed it text through a temporary
 * FILE, choose a section with Go2Section and then read keys, since the chosen section decides
 * which keys are found. The later ones open assets by name, where the reader first makes a copy in
 * the writable directory and reads from that. Throughout, a result of 1 means success and 0
 * failure, and output variables start with marker values to show what a failed read leaves alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/battle/stage/CReadIniFile.h"
#include "tests/game/battle/stage/StageFileSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Holds one parsing case per line: a key before any header, a CRLF ending, stray blanks and tabs,
// a second equals sign, an empty value and a line without one. The "[" inside "x[y" opens no
// section, yet it ends the search in "Base", so "after" is not found there.
const char* const kIni =
    "top = before any section\n"
    "[Base]\r\n"
    "  Money  =  500  \r\n"
    "name = Value Keeps Case\n"
    "eq = a=b\n"
    "empty =   \n"
    "nokey\n"
    "\tcount = 12abc\n"
    "list = 1;2;;3\n"
    "short = 4;5\n"
    "floats = 1.5; 2.25\n"
    "bracket = x[y\n"
    "after = hidden behind the bracket\n"
    "[wave1]\n"
    "conut = 3\n";

// Reader over an in-memory copy of the text.
struct TextReader {
    // The text is written before the reader is made, because the constructor gets the FILE with
    // its contents in place.
    explicit TextReader(const std::string& text) : file(std::tmpfile()) {
        std::fputs(text.c_str(), file);
        reader = new CReadIniFile(file, ";");
    }
    // The reader is closed before it is deleted. A TextReader must not be copied, as both copies
    // would delete the same reader.
    ~TextReader() {
        reader->CloseIniFile();
        delete reader;
    }
    FILE* file;
    CReadIniFile* reader;
};

TEST(CReadIniFileTest, FindsKeysBySectionAndKeyWithoutCase) {
    struct Case {
        const char* section;  // null: no section chosen
        const char* key;
        int result;
        const char* value;
    };
    // Section names match with or without their brackets. A value stops at a second equals sign,
    // so "a=b" gives "a", and an empty value counts as not found.
    const Case cases[] = {
        {"base", "money", 1, "500"},   {"BASE", "MONEY", 1, "500"},
        {"[base]", "mOnEy", 1, "500"}, {"base", "name", 1, "Value Keeps Case"},
        {"base", "eq", 1, "a"},        {"base", "empty", 0, ""},
        {"base", "nokey", 0, ""},      {"base", "missing", 0, ""},
        {"base", "bracket", 1, "x[y"}, {"base", "after", 0, ""},
        {"base", "conut", 0, ""},      {"wave1", "conut", 1, "3"},
        {"wave1", "money", 0, ""},     {nullptr, "top", 1, "before any section"},
        {nullptr, "money", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(none)") + " / " + c.key);
        // A new reader for each case, since a chosen section stays chosen and would spoil the
        // cases that need none.
        TextReader text(kIni);
        if (c.section) {
            ASSERT_EQ(text.reader->Go2Section(c.section), 1);
        }
        // A failed read must leave this text as it is, which an empty string could not show.
        std::string value = "unchanged";
        EXPECT_EQ(text.reader->ReadString(c.key, value), c.result);
        EXPECT_EQ(value, c.result ? c.value : "unchanged");
    }
}

TEST(CReadIniFileTest, MissingSectionKeepsTheCurrentOne) {
    TextReader text(kIni);
    ASSERT_EQ(text.reader->Go2Section("wave1"), 1);
    // The failed call returns 0 but leaves "wave1" chosen. Stage files depend on this: a wave
    // without its own section reads the previous one's keys again.
    EXPECT_EQ(text.reader->Go2Section("wave2"), 0);
    int conut = 0;
    EXPECT_EQ(text.reader->ReadInt("conut", &conut), 1);
    EXPECT_EQ(conut, 3);
}

TEST(CReadIniFileTest, ParsesNumbersAndLists) {
    TextReader text(kIni);
    CReadIniFile& ini = *text.reader;
    ASSERT_EQ(ini.Go2Section("base"), 1);

    int number = 77;
    EXPECT_EQ(ini.ReadInt("count", &number), 1);
    // The leading digits of "12abc" count and the rest is dropped.
    EXPECT_EQ(number, 12);
    number = 77;
    EXPECT_EQ(ini.ReadInt("missing", &number), 0);
    EXPECT_EQ(number, 77);
    float f = 9.0f;
    EXPECT_EQ(ini.ReadFloat("missing", &f), 0);
    EXPECT_EQ(f, 9.0f);
    double d = 0.0;
    // A single number is read up to the separator, so "1.5; 2.25" gives 1.5.
    EXPECT_EQ(ini.ReadDouble("floats", &d), 1);
    EXPECT_DOUBLE_EQ(d, 1.5);

    int items[3] = {-1, -1, -1};
    EXPECT_EQ(ini.ReadIntArray("list", items, 3), 1);  // empty items are skipped
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 2);
    EXPECT_EQ(items[2], 3);

    int shortList[3] = {-1, -1, -1};
    // Two items for three places give 0, but the items found are stored all the same; only the
    // last place keeps its -1.
    EXPECT_EQ(ini.ReadIntArray("short", shortList, 3), 0);
    EXPECT_EQ(shortList[0], 4);
    EXPECT_EQ(shortList[1], 5);
    EXPECT_EQ(shortList[2], -1);

    int two[2] = {0, 0};
    // More items than places is still a success; the size passed in limits what is written.
    EXPECT_EQ(ini.ReadIntArray("list", two, 2), 1);
    int untouched[2] = {-1, -1};
    EXPECT_EQ(ini.ReadIntArray("missing", untouched, 2), 0);
    EXPECT_EQ(untouched[0], -1);

    float floats[2] = {0, 0};
    EXPECT_EQ(ini.ReadFloatArray("floats", floats, 2), 1);
    EXPECT_FLOAT_EQ(floats[1], 2.25f);
    double doubles[3] = {0, 0, 0};
    EXPECT_EQ(ini.ReadDoubleArray("floats", doubles, 3), 0);
    EXPECT_DOUBLE_EQ(doubles[0], 1.5);
}

TEST(CReadIniFileTest, SectionTable) {
    TextReader text(kIni);
    // Only "Base" and "wave1" count; neither the lines before the first header nor the bracket in
    // "x[y" adds a section. Names come back in upper case.
    EXPECT_EQ(text.reader->GetSectionCount(), 2);
    EXPECT_STREQ(text.reader->GetSectionNameByIndex(0), "BASE");
    EXPECT_STREQ(text.reader->GetSectionNameByIndex(1), "WAVE1");
    EXPECT_EQ(text.reader->GetSectionNameByIndex(2), nullptr);
    EXPECT_EQ(text.reader->GetSectionNameByIndex(-1), nullptr);
}

TEST(CReadIniFileTest, HundredHeadersMeanNoSections) {
    // The values lie on both sides of the limit: 99 headers are all kept, while 100 or more leave
    // the table empty instead of cutting it to the first ones.
    for (int headers : {99, 100, 120}) {
        SCOPED_TRACE(headers);
        std::string body;
        for (int i = 1; i <= headers; ++i) body += "[s" + std::to_string(i) + "]\nkey = " + std::to_string(i) + "\n";
        TextReader text(body);
        const bool kept = headers < 100;
        EXPECT_EQ(text.reader->GetSectionCount(), kept ? headers : 0);
        EXPECT_EQ(text.reader->Go2Section("s5"), kept ? 1 : 0);
        EXPECT_EQ(text.reader->Go2Section("s99"), kept ? 1 : 0);
    }
}

TEST(CReadIniFileTest, LongSectionNameIsCutAsTheFileNamesAre) {
    // The name is 30 characters over the limit, so it matches only if the name asked for is cut
    // like the one in the file. Reading 2 and not 1 proves that the second section was chosen.
    const std::string name(CReadIniFile::kMaxSectionName + 30, 'w');
    TextReader text("[other]\nkey = 1\n[" + name + "]\nkey = 2\n");
    ASSERT_EQ(text.reader->Go2Section(name.c_str()), 1);
    int key = 0;
    EXPECT_EQ(text.reader->ReadInt("key", &key), 1);
    EXPECT_EQ(key, 2);
}

using CReadIniFileCopyTest = stagefile::FileFixture;

TEST_F(CReadIniFileCopyTest, CopiesTheAssetOnceAndKeepsTheCopy) {
    writeFile(assets() + "stage.csv", "[base]\nmoney = 500\n");
    {
        CReadIniFile ini("stage.csv", ";\n");
        ASSERT_TRUE(ini.isOpen());
        int money = 0;
        ini.Go2Section("base");
        EXPECT_EQ(ini.ReadInt("money", &money), 1);
        EXPECT_EQ(money, 500);
        ini.CloseIniFile();
    }
    EXPECT_EQ(readFile(writable() + "stage.csv"), "[base]\nmoney = 500\n");

    // Only the asset changes here. The copy in the writable directory already exists and is read
    // again, so the value stays 500.
    writeFile(assets() + "stage.csv", "[base]\nmoney = 900\n");
    CReadIniFile again("stage.csv", ";\n");
    int money = 0;
    again.Go2Section("base");
    again.ReadInt("money", &money);
    EXPECT_EQ(money, 500);
}

TEST_F(CReadIniFileCopyTest, MissingAssetLeavesNoFileAndNoCopy) {
    testsupport::LogCapture log;
    CReadIniFile ini("nothing.csv", ";\n");
    EXPECT_FALSE(ini.isOpen());
    EXPECT_TRUE(log.contains("err get data from file: nothing.csv"));
    EXPECT_TRUE(log.contains("err open file(r): " + writable() + "nothing.csv"));
    // A failed copy must not leave an empty file behind, because an existing copy is kept and the
    // asset arriving later would never be read.
    EXPECT_FALSE(exists(writable() + "nothing.csv"));
    EXPECT_EQ(ini.GetSectionCount(), 0);
    EXPECT_EQ(ini.Go2Section("base"), 0);
    // Reads on a reader without a file fail quietly and keep the 5.
    int value = 5;
    EXPECT_EQ(ini.ReadInt("money", &value), 0);
    EXPECT_EQ(value, 5);
    ini.CloseIniFile();

    // The asset arrives later: it is copied then.
    writeFile(assets() + "nothing.csv", "a = 1\n");
    CReadIniFile later("nothing.csv", ";\n");
    EXPECT_EQ(later.ReadInt("a", &value), 1);
    EXPECT_EQ(value, 1);
}

TEST_F(CReadIniFileCopyTest, UnwritableDirectoryIsLogged) {
    writeFile(assets() + "stage.csv", "a = 1\n");
    writeFile(writable() + "plain_file", "");
    // The path runs through a regular file, so nothing can be created below it. The copy fails
    // first and then the read, which gives the two messages checked below, even though the asset
    // itself exists.
    engine::FileUtils::getInstance()->setWritablePath(writable() + "plain_file/");
    testsupport::LogCapture log;
    CReadIniFile ini("stage.csv", ";\n");
    EXPECT_FALSE(ini.isOpen());
    EXPECT_TRUE(log.contains("err open file(wb): " + writable() + "plain_file/stage.csv"));
    EXPECT_TRUE(log.contains("err open file(r): "));
}

}  // namespace
