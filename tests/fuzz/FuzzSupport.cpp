/*
 * Gives a harness process its own scratch folder and empties engine state between inputs. init()
 * keeps the folder's path in one function-local static from which the path helpers and the exit
 * hook work, so it has to run first; before that, assetDir() is the bare relative "assets/". After
 * an input, harnesses that use both calls run deliverReplies() before endOfInput(), so objects
 * autoreleased by a late answer are drained as well.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"

namespace fuzzsupport {
namespace {

// An empty string doubles as the mark that init() has not run, which makes a second init() a
// no-op.
std::string& dir() {
    static std::string path;
    return path;
}

void removeTempDir() {
    if (dir().empty()) return;
    // The error_code overload reports failure through its argument, so a failed removal does not
    // throw during exit.
    std::error_code ignored;
    std::filesystem::remove_all(dir(), ignored);
}

}  // namespace

void init() {
    if (!dir().empty()) return;
    // Log lines would cost more than the parsing; FUZZ_LOG=1 shows them.
    const char* show = std::getenv("FUZZ_LOG");
    if (!(show && *show == '1')) {
        engine::Log::setSink([](const std::string&) {});
        // The records print "parse err!" to the standard output; libFuzzer reports on standard error.
        if (!std::freopen("/dev/null", "w", stdout)) std::perror("stdout");
    }

    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ambertide_fuzz_XXXXXX";
    // mkdtemp overwrites the six X characters in place, so the buffer must be writable and holds
    // the real folder name afterwards.
    if (!mkdtemp(&pattern[0])) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir() = pattern + "/";
    // Registered after the static string was constructed, so at exit it runs before that string is
    // destroyed.
    std::atexit(removeTempDir);
    std::filesystem::create_directories(assetDir());
    std::filesystem::create_directories(writableDir());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assetDir());
    files->setSearchPaths({});
    files->setWritablePath(writableDir());
}

const std::string& tempDir() { return dir(); }

std::string assetDir() { return dir() + "assets/"; }

std::string writableDir() { return dir() + "writable/"; }

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the test so that the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

void deliverReplies() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    engine::MainThreadQueue* queue = engine::MainThreadQueue::getInstance();
    // A delivered answer may send another request: a few rounds.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 500 && client->transfersInFlight() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queue->drain();
        if (client->transfersInFlight() == 0) break;
    }
}

void endOfInput() {
    engine::AutoreleasePool* pool = engine::AutoreleasePool::getInstance();
    // Objects released while draining may autorelease more.
    for (int i = 0; i < 4 && pool->size() > 0; ++i) pool->drain();
}

}  // namespace fuzzsupport
