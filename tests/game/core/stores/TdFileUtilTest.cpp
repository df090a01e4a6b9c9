/*
 * Tests the helper that copies a delivered file to the writable folder on first use and then hands
 * out the path of the copy. The tests place files in the asset folder, call one of the forms
 * (string, fixed buffer or copy under another name) and check the result, the path, the log and
 * the exact set of files left. A copy must be complete or absent, because a non-empty file in
 * place is used from then on without looking at the delivered one. The last test covers how
 * account names become file names.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>

#include "game/core/stores/TdFileUtil.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using TdFileUtilTest = StoresTest;

TEST_F(TdFileUtilTest, CopiesOnceAndNeverReadsTheDeliveredFileAgain) {
    writeAsset("GameGuide.plist", "first delivery");
    testsupport::LogCapture log;

    std::string path;
    ASSERT_TRUE(TdFileUtil::getLocalFile("GameGuide.plist", path));
    EXPECT_EQ(path, m_writable + "GameGuide.plist");
    EXPECT_EQ(readFile(path), "first delivery");

    // A newer delivery does not replace the copy, and a second call does not
    // even need the delivered file.
    writeAsset("GameGuide.plist", "second, newer delivery");
    std::string again;
    ASSERT_TRUE(TdFileUtil::getLocalFile("GameGuide.plist", again));
    EXPECT_EQ(again, path);
    EXPECT_EQ(readFile(path), "first delivery");

    std::filesystem::remove(m_assets + "GameGuide.plist");
    ASSERT_TRUE(TdFileUtil::getLocalFile("GameGuide.plist", again));
    EXPECT_EQ(readFile(path), "first delivery");

    // Finding an existing copy is the normal case and logs nothing, even with the delivered file
    // gone.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(writableFiles(), std::set<std::string>{"GameGuide.plist"});
}

TEST_F(TdFileUtilTest, MissingDeliveredFileFailsAndLeavesNothing) {
    testsupport::LogCapture log;
    std::string path = "untouched";
    EXPECT_FALSE(TdFileUtil::getLocalFile("Achievement.db", path));
    // The output is written only on success, so the caller's value survives a failure.
    EXPECT_EQ(path, "untouched");
    EXPECT_TRUE(log.contains("err get data from file: Achievement.db"));
    EXPECT_TRUE(writableFiles().empty());

    // An empty delivered file is no data either.
    writeAsset("Achievement.db", "");
    EXPECT_FALSE(TdFileUtil::getLocalFile("Achievement.db", path));
    EXPECT_TRUE(log.contains("err get data from file: " + m_assets + "Achievement.db"));
    EXPECT_TRUE(writableFiles().empty());
}

// Lowers the file size limit for the length of a scope, so writes past it fail.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so any other file written during the scope is cut off
    // too.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error the copy code can handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit goes back first, while the signal is still ignored, and the old handler after it.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(TdFileUtilTest, CopyThatStopsHalfWayIsNeverTakenForAGoodOne) {
    std::string delivered(65536, '\0');
    // A repeating alphabet instead of equal bytes, so a shifted or cut copy does not compare
    // equal.
    for (size_t i = 0; i < delivered.size(); ++i) delivered[i] = static_cast<char>('a' + i % 26);
    writeAsset("Data_m.db", delivered);
    // What a crashed earlier copy may have left.
    writeFile(m_writable + "Data_m.db.tmp", "stale half copy");

    testsupport::LogCapture log;
    std::string path;
    {
        // The inner block ends the limit right after the call, so the later copy can write all
        // 65536 bytes.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(TdFileUtil::getLocalFile("Data_m.db", path));
    }
    EXPECT_TRUE(log.contains("err: read: 65536, write 4096"));
    EXPECT_TRUE(path.empty());
    // Neither the half copy nor the older .tmp file may remain.
    EXPECT_TRUE(writableFiles().empty());

    // The next call copies the whole file.
    ASSERT_TRUE(TdFileUtil::getLocalFile("Data_m.db", path));
    EXPECT_EQ(readFile(path), delivered);
    EXPECT_EQ(writableFiles(), std::set<std::string>{"Data_m.db"});
}

// A file of length zero does not count as a copy, so it cannot block the real one.
TEST_F(TdFileUtilTest, EmptyFileInTheWayIsCopiedOver) {
    writeAsset("SetingSound.db", "delivered settings");
    writeFile(m_writable + "SetingSound.db", "");
    std::string path;
    ASSERT_TRUE(TdFileUtil::getLocalFile("SetingSound.db", path));
    EXPECT_EQ(readFile(path), "delivered settings");
}

TEST_F(TdFileUtilTest, BufferFormWritesThePathOrRefusesOneThatDoesNotFit) {
    writeAsset("GameGuide.plist", "guide");
    char out[TdFileUtil::kPathBufferSize];
    ASSERT_TRUE(TdFileUtil::getLocalFile("GameGuide.plist", out));
    EXPECT_EQ(std::string(out), m_writable + "GameGuide.plist");

    // The two folder names, the slashes and the 15 character file name make 258 characters on top
    // of the root, too long for the buffer whatever the root is.
    const std::string deep = m_root + "/" + std::string(120, 'w') + "/" + std::string(120, 'x') + "/";
    engine::FileUtils::getInstance()->setWritablePath(deep);
    testsupport::LogCapture log;
    // Clears the path of the first call, so out[0] shows whether the refused call wrote anything.
    std::memset(out, 0, sizeof out);
    EXPECT_FALSE(TdFileUtil::getLocalFile("GameGuide.plist", out));
    EXPECT_EQ(out[0], '\0');
    EXPECT_TRUE(log.contains("err path too long: " + deep + "GameGuide.plist"));
    // The string form has no such limit.
    std::string path;
    EXPECT_TRUE(TdFileUtil::getLocalFile("GameGuide.plist", path));
    EXPECT_EQ(path, deep + "GameGuide.plist");
}

TEST_F(TdFileUtilTest, BufferFormNeedsRoomForTheTerminatingNul) {
    writeAsset("GameGuide.plist", "guide");
    const std::string name = "GameGuide.plist";
    struct Case {
        size_t length;
        bool fits;
    };
    // The buffer holds 256 bytes: 255 characters and the NUL just fit, while 256 characters leave
    // no room for the NUL.
    for (const Case c : {Case{255, true}, Case{256, false}}) {
        SCOPED_TRACE(c.length);
        // Pads the folder name to reach the wanted total. With a root of 20 characters, 255 - 20 -
        // 2 slashes - 15 for the name gives 218.
        const std::string writable = m_root + "/" + std::string(c.length - m_root.size() - 2 - name.size(), 'd') + "/";
        engine::FileUtils::getInstance()->setWritablePath(writable);
        ASSERT_EQ((writable + name).size(), c.length);
        // One byte beyond the buffer's size, to see anything written past its end.
        char out[TdFileUtil::kPathBufferSize + 1];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(TdFileUtil::getLocalFile(name.c_str(), out), c.fits);
        // The guard byte must survive in both cases, since the function cannot see that the array
        // is one byte longer.
        EXPECT_EQ(out[TdFileUtil::kPathBufferSize], '#');
        if (c.fits) {
            EXPECT_STREQ(out, (writable + name).c_str());
        } else {
            EXPECT_EQ(out[0], '#');  // nothing written
        }
    }
}

TEST_F(TdFileUtilTest, CopyUnderAnotherNameKeepsTheDeliveredFileUntouched) {
    writeAsset("gameProgress.db", "progress template");
    std::string path;
    ASSERT_TRUE(TdFileUtil::getLocalFileAs("gameProgress.db", TdFileUtil::accountDbName("player01"), path));
    EXPECT_EQ(path, m_writable + "player01.db");
    EXPECT_EQ(readFile(path), "progress template");
    // Only the account's file appears; the template's own name is not used in the writable folder.
    EXPECT_EQ(writableFiles(), std::set<std::string>{"player01.db"});
}

TEST(AccountDbNameTest, PlainAccountsKeepTheirNameOthersAreEncoded) {
    struct Case {
        std::string account;
        std::string file;
    };
    // Encoded names are "~u" followed by two lowercase hex digits per byte, so "a/b" with the
    // bytes 61 2f 62 becomes "~u612f62.db". Slashes, backslashes, control bytes, a leading dot, an
    // empty name and a leading "~u" lead to encoding. Inner dots, spaces and UTF-8 text stay as
    // they are.
    const Case cases[] = {
        {"player01", "player01.db"},
        {"张三", "张三.db"},
        {"lord.of.wu", "lord.of.wu.db"},
        {"a b", "a b.db"},
        {"a/b", "~u612f62.db"},
        {"../../etc", "~u2e2e2f2e2e2f657463.db"},
        {"..", "~u2e2e.db"},
        {".", "~u2e.db"},
        {".hidden", "~u2e68696464656e.db"},
        {"a\\b", "~u615c62.db"},
        {std::string("a\x01z"), "~u61017a.db"},
        {"tab\t", "~u74616209.db"},
        {"del\x7f", "~u64656c7f.db"},
        {std::string("nul\0x", 5), "~u6e756c0078.db"},
        {"", "~u.db"},
        // A plain name that looks like an encoded one is encoded too, so two
        // accounts never share a file.
        {"~u612f62", "~u7e75363132663632.db"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        const std::string file = TdFileUtil::accountDbName(c.account);
        EXPECT_EQ(file, c.file) << "account: " << c.account;
        EXPECT_TRUE(TdFileUtil::isPlainFileName(file)) << file;
        EXPECT_EQ(file.find('/'), std::string::npos);
        // insert reports false for a name already in the set, which would mean two accounts share
        // one database.
        EXPECT_TRUE(seen.insert(file).second) << "shared file " << file;
    }
}

}  // namespace
