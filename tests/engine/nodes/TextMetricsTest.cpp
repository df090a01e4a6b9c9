#include <gtest/gtest.h>

#include "engine/nodes/TextMetrics.h"

namespace {

using engine::Size;
using engine::TextMetrics;

TEST(TextMetricsTest, CountsCodePointsNotBytes) {
    EXPECT_EQ(TextMetrics::countCodePoints(""), 0u);
    EXPECT_EQ(TextMetrics::countCodePoints("abc"), 3u);
    EXPECT_EQ(TextMetrics::countCodePoints("主公"), 2u);  // 6 bytes
    EXPECT_EQ(TextMetrics::countCodePoints("网络异常: 1"), 7u);
    EXPECT_EQ(TextMetrics::countCodePoints("\xF0\xA0\x80\x80"), 1u);  // U+20000
    // Broken sequences: every stray byte is one code point, nothing is skipped.
    EXPECT_EQ(TextMetrics::countCodePoints("a\xE4\xB8"), 3u);
    EXPECT_EQ(TextMetrics::countCodePoints("\xC0\xAF"), 2u);  // overlong '/'
}

struct EstimateCase {
    const char* text;
    float fontSize;
    float width;
    float height;
};

TEST(TextMetricsTest, EstimateTable) {
    const EstimateCase cases[] = {
        {"", 20, 0, 24},
        {"Name:", 20, 50, 24},
        {"主公", 20, 40, 24},
        {"加载中...", 20, 3 * 20 + 3 * 10, 24},
        {"ab\n主公你好", 30, 120, 72},
        {"line\n\nend", 10, 20, 36},
        {"a\r\nb", 10, 5, 24},
        {"ｘ，。", 10, 30, 12},  // full-width forms and CJK punctuation
    };
    for (const EstimateCase& c : cases) {
        const Size s = TextMetrics::estimate(c.text, c.fontSize);
        EXPECT_FLOAT_EQ(s.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(s.height, c.height) << c.text;
    }
}

TEST(TextMetricsTest, WrapsIntoBoxWidth) {
    // 30 narrow characters of size 20 are 300 points: three rows in a 100-point box,
    // one exactly full row stays one row.
    const Size wrapped = TextMetrics::estimateInWidth(std::string(30, 'x'), 20, 100);
    EXPECT_FLOAT_EQ(wrapped.width, 100);
    EXPECT_FLOAT_EQ(wrapped.height, 3 * 24);
    const Size exact = TextMetrics::estimateInWidth(std::string(10, 'x'), 20, 100);
    EXPECT_FLOAT_EQ(exact.height, 24);
    const Size withBreak = TextMetrics::estimateInWidth("主公\n", 20, 100);
    EXPECT_FLOAT_EQ(withBreak.height, 48);
}

}  // namespace
