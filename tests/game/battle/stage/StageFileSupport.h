#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

namespace stagefile {

// Fresh asset root and writable directory for each test; the previous
// FileUtils settings come back afterwards.
class FileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        m_savedWritable = files->getWritablePath();

        char pattern[] = "/tmp/at_stage_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        std::filesystem::create_directories(assets());
        std::filesystem::create_directories(writable());
        files->setResourceRoot(assets());
        files->setSearchPaths({});
        files->setWritablePath(writable());
    }

    void TearDown() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_savedRoot);
        files->setSearchPaths(m_savedPaths);
        files->setWritablePath(m_savedWritable);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string assets() const { return m_dir + "/assets/"; }
    std::string writable() const { return m_dir + "/writable/"; }

    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

private:
    std::string m_dir;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
    std::string m_savedWritable;
};

}  // namespace stagefile
