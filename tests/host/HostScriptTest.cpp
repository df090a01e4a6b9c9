/*
 * Feeds script text to HostScript::parse and command lines to HostRunner::parseArguments and
 * compares what comes back, without running a script. Good input is checked field by field. Bad
 * input must return false and, for scripts, give the exact error text.
 */
#include <gtest/gtest.h>

#include "host/HostRunner.h"
#include "host/HostScript.h"

namespace {

using Kind = HostScript::Command::Kind;

TEST(HostScriptTest, ParsesEveryCommandAndSkipsComments) {
    HostScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# start\n"
                     "wait 0.5\n"
                     "tap 480 320   # the middle\n"
                     "\n"
                     "drag 10 20 30 40 1.5\n"
                     "type  lord 主公 \n"
                     "back\n"
                     "dump\n"
                     "quit\n",
                     error))
        << error;
    const auto& c = script.commands();
    // Nine lines of text make seven commands, since the comment line and the blank one add none.
    // ASSERT stops here on a wrong count, because the checks below index up to c[6].
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].x1, 480);
    EXPECT_EQ(c[1].y1, 320);
    // Lines count from 1 and include comments: "# start" is 1, the wait is 2, so the tap is on 3.
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].kind, Kind::Drag);
    EXPECT_EQ(c[2].x2, 30);
    EXPECT_DOUBLE_EQ(c[2].seconds, 1.5);
    EXPECT_EQ(c[3].kind, Kind::Type);
    // The spaces around the text are dropped, while the one inside it stays.
    EXPECT_EQ(c[3].text, "lord 主公");
    EXPECT_EQ(c[4].kind, Kind::Back);
    EXPECT_EQ(c[5].kind, Kind::Dump);
    EXPECT_EQ(c[6].kind, Kind::Quit);
}

TEST(HostScriptTest, MalformedLinesAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"jump 1", "line 1: unknown command \"jump\""},     {"wait\n", "line 1: bad arguments for \"wait\""},
        {"wait -1", "line 1: bad arguments for \"wait\""},  {"dump\ntap 1", "line 2: bad arguments for \"tap\""},
        {"tap 1 2 3", "line 1: bad arguments for \"tap\""}, {"drag 1 2 3 4", "line 1: bad arguments for \"drag\""},
        {"tap 1 nan", "line 1: bad arguments for \"tap\""}, {"quit now", "line 1: bad arguments for \"quit\""},
    };
    for (const auto& c : cases) {
        HostScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(HostRunnerArgumentsTest, FrameFastAndErrors) {
    HostOptions options;
    std::string error;
    // The count of 8 passed below includes the program name in args[0].
    const char* args[] = {"ambertide", "--frame", "480x320", "--fast", "--script", "s.txt", "--seconds", "2"};
    ASSERT_TRUE(HostRunner::parseArguments(8, args, options, error)) << error;
    EXPECT_EQ(options.frameWidth, 480);
    EXPECT_EQ(options.frameHeight, 320);
    EXPECT_TRUE(options.fast);
    EXPECT_EQ(options.scriptPath, "s.txt");
    EXPECT_DOUBLE_EQ(options.maxSeconds, 2.0);

    // In turn: no height, a zero width, a third number, and an unknown option.
    const char* bad[][3] = {{"ambertide", "--frame", "480"},
                            {"ambertide", "--frame", "0x320"},
                            {"ambertide", "--frame", "480x320x2"},
                            {"ambertide", "--bogus", "1"}};
    for (auto& b : bad) {
        HostOptions o;
        EXPECT_FALSE(HostRunner::parseArguments(3, b, o, error)) << b[1] << " " << b[2];
    }
    HostOptions defaults;
    EXPECT_EQ(defaults.frameWidth, 960);
    EXPECT_EQ(defaults.frameHeight, 640);
    EXPECT_FALSE(defaults.fast);
}

}  // namespace
