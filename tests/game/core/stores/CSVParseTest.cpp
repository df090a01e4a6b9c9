/*
 * Checks the CSV reader from file to cell. A test writes a small file into the asset folder, opens
 * it through the manager and reads cells by row and column, both counted from 0. Reads outside the
 * table and failed searches must give plain values, "" and -1, and the log shows which lines and
 * cells the reader went through.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/stores/CSVManager.h"
#include "game/core/stores/CSVParse.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using CSVParseTest = StoresTest;

TEST_F(CSVParseTest, ReadsQuotedAndPlainFieldsLineByLine) {
    writeAsset("stage.csv",
               "id,name,desc\r\n"
               "1,\"Zhang, Fei\",\"He said \"\"hi\"\"\"\r\n"
               "2,\"quoted\"tail,\r\n"
               "\r\n"
               "3,\"open, to the end\n"
               "4,张飞,,extra");
    testsupport::LogCapture log;
    std::unique_ptr<CSVParse> csv = CSVManager::getInstance()->openCSV("stage.csv");
    ASSERT_NE(csv, nullptr);

    // The blank line counts as row 3, and the last line counts although no newline ends it.
    EXPECT_EQ(csv->getRows(), 6);
    // The widest row sets the column count: the last line has four fields, the header only three.
    EXPECT_EQ(csv->getCols(), 4);
    EXPECT_EQ(csv->getData(0, 2), "desc");
    EXPECT_EQ(csv->getData(1, 1), "Zhang, Fei");
    EXPECT_EQ(csv->getData(1, 2), "He said \"hi\"");
    // Text after a closing quote is joined to the field.
    EXPECT_EQ(csv->getData(2, 1), "quotedtail");
    EXPECT_EQ(csv->getData(2, 2), "");
    EXPECT_EQ(csv->getData(3, 0), "");
    // An unclosed quote keeps the comma in the field but stops at the line end, so the next row is
    // still read on its own.
    EXPECT_EQ(csv->getData(4, 1), "open, to the end");
    EXPECT_EQ(csv->getData(5, 1), "张飞");
    EXPECT_EQ(csv->getData(5, 3), "extra");

    // Lines are logged without their carriage return.
    EXPECT_TRUE(log.contains("2,\"quoted\"tail,"));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST_F(CSVParseTest, OutOfRangeReadsEmptyAndSearchesGiveMinusOne) {
    writeAsset("t.csv", "a,b,c\nd,e\n");
    std::unique_ptr<CSVParse> csv = CSVManager::getInstance()->openCSV("t.csv");
    // The newline at the end of the text adds no third row.
    EXPECT_EQ(csv->getRows(), 2);
    EXPECT_EQ(csv->getCols(), 3);
    EXPECT_EQ(csv->getData(-1, 0), "");
    EXPECT_EQ(csv->getData(0, -1), "");
    EXPECT_EQ(csv->getData(1, 2), "");
    EXPECT_EQ(csv->getData(2, 0), "");

    testsupport::LogCapture log;
    // Takes a column and returns the row. The search logs the cells it compares, here "b" and then
    // "e".
    EXPECT_EQ(csv->findColsData(1, "e"), 1);
    EXPECT_TRUE(log.contains("s=b"));
    EXPECT_TRUE(log.contains("s=e"));
    EXPECT_EQ(csv->findColsData(2, "c"), 0);
    // Row 1 has no third field, so it never matches "".
    EXPECT_EQ(csv->findColsData(2, ""), -1);
    EXPECT_EQ(csv->findColsData(5, "a"), -1);
    // The other direction: takes a row and returns the column.
    EXPECT_EQ(csv->findRowData(0, "c"), 2);
    EXPECT_EQ(csv->findRowData(1, "zz"), -1);
    EXPECT_EQ(csv->findRowData(-1, "a"), -1);
    EXPECT_EQ(csv->findRowData(2, "a"), -1);
}

TEST_F(CSVParseTest, MissingFileGivesAnEmptyReader) {
    testsupport::LogCapture log;
    std::unique_ptr<CSVParse> csv = CSVManager::getInstance()->openCSV("none.csv");
    ASSERT_NE(csv, nullptr);
    EXPECT_EQ(csv->getRows(), 0);
    EXPECT_EQ(csv->getCols(), 0);
    EXPECT_EQ(csv->getData(0, 0), "");
    EXPECT_TRUE(log.contains("err get data from file: none.csv"));
}

}  // namespace
