/*
 * Exercises sealed storage against real files: each test gets its own temporary directory, with
 * records under "protected" and keys under "keystore". Tests save or seal through one store, then
 * read back through the same store, a fresh one or one with a different key. Raw file contents,
 * permission bits and captured log lines are checked as well, since a correct round trip alone
 * would not show that the data on disk is sealed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/SealedFileStorage.h"
#include "tests/support/LogCapture.h"

namespace {

// Gives an empty string when the file cannot be opened, so a caller that searches the result for
// absent text also needs proof that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SealedFileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the XXXXXX in place with the name it created.
        char pattern[] = "/tmp/sealed-storage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Stores made with the same key name share key and records; another key name gives a different
    // key over the same records.
    platform::SealedFileStorage make(const std::string& keyName = "install.key") {
        return platform::SealedFileStorage(dir + "/protected", dir + "/keystore/" + keyName);
    }

    std::string dir;
};

TEST_F(SealedFileStorageTest, RecordSurvivesRestartAndHoldsNoClearText) {
    {
        auto store = make();
        ASSERT_TRUE(store.save("user.txt", "lord_account;secret-pwd;"));
    }
    // The first store is gone by now, so the key must come from the keystore file and not from
    // memory.
    auto reopened = make();
    std::string secret;
    ASSERT_TRUE(reopened.load("user.txt", secret));
    EXPECT_EQ(secret, "lord_account;secret-pwd;");

    const std::string onDisk = readFile(dir + "/protected/user.txt");
    EXPECT_EQ(onDisk.find("lord_account"), std::string::npos);
    EXPECT_EQ(onDisk.find("secret-pwd"), std::string::npos);

    struct stat st {};
    // Also proves that the record exists, without which the two searches above would pass on an
    // empty string.
    ASSERT_EQ(stat((dir + "/protected/user.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir + "/keystore/install.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SealedFileStorageTest, TamperedForeignAndRenamedRecordsAreRejected) {
    auto store = make();
    ASSERT_TRUE(store.save("user.txt", "a;b;"));
    ASSERT_TRUE(store.save("other", "c;d;"));

    testsupport::LogCapture capture;
    std::string secret;

    // A record sealed with another install's key.
    auto foreign = make("other.key");
    EXPECT_FALSE(foreign.load("user.txt", secret));
    EXPECT_TRUE(capture.contains("record rejected"));

    // A record copied over another name.
    std::ofstream(dir + "/protected/user.txt", std::ios::binary | std::ios::trunc)
        << readFile(dir + "/protected/other");
    EXPECT_FALSE(store.load("user.txt", secret));
    EXPECT_TRUE(capture.contains("belongs to another name"));

    // One flipped character.
    std::string damaged = readFile(dir + "/protected/other");
    // Picks a replacement that differs from the present character: 'A' becomes 'B' and anything
    // else becomes 'A', so the record does change.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    std::ofstream(dir + "/protected/other", std::ios::binary | std::ios::trunc) << damaged;
    // Drops the lines of the two earlier rejections, so the check below can only be met by this
    // load.
    capture.clear();
    EXPECT_FALSE(store.load("other", secret));
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_TRUE(secret.empty());
}

TEST_F(SealedFileStorageTest, SealedColumnTextRoundTripsAndRejectsPlainText) {
    auto store = make();
    const std::string sealed = store.seal("账号 with ; and '");
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("账号"), std::string::npos);
    std::string back;
    ASSERT_TRUE(store.unseal(sealed, back));
    EXPECT_EQ(back, "账号 with ; and '");

    testsupport::LogCapture capture;
    EXPECT_FALSE(store.unseal("plainaccount", back));
    EXPECT_FALSE(store.unseal("sealed1:!!notbase64", back));
}

TEST_F(SealedFileStorageTest, OddRecordNamesStayInsideTheRecordFolder) {
    auto store = make();
    ASSERT_TRUE(store.save("../escape", "x"));
    struct stat st {};
    // Joined unencoded to the record folder, "../escape" would land here, one level above
    // "protected".
    EXPECT_NE(stat((dir + "/escape").c_str(), &st), 0);
    std::string secret;
    ASSERT_TRUE(store.load("../escape", secret));
    EXPECT_EQ(secret, "x");
    EXPECT_FALSE(store.load("missing", secret));
}

TEST_F(SealedFileStorageTest, NamesWithALeadingDotAreEncoded) {
    for (const std::string name : {"..", ".hidden"}) {
        SCOPED_TRACE(name);
        auto store = make();
        EXPECT_TRUE(store.save(name, "secret of " + name));
        std::string secret;
        EXPECT_TRUE(store.load(name, secret));
        EXPECT_EQ(secret, "secret of " + name);
        // The iterator leaves out the "." and ".." entries itself, so each name seen here belongs
        // to something the store created. The second pass also sees the record from the first.
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/protected")) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
}

}  // namespace
