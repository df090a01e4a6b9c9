// Inputs the fuzzer turned up in particle files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/resources/ParticleSystemQuad.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::ParticleSystemQuad;

// Gives each test its own temporary directory holding one particle file. TearDown deletes the file
// before the directory, since rmdir takes an empty directory only, and leaves the base class for
// last.
class ParticleSystemRegressionTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        restest::ResourceTest::SetUp();
        // This must be a writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/at_particles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::remove(path().c_str());
        ::rmdir(m_dir.c_str());
        restest::ResourceTest::TearDown();
    }
    std::string path() const { return m_dir + "/effect.plist"; }
    // Wraps the given keys in a minimal property list. The path is fixed, so a second call
    // replaces the first file.
    void write(const std::string& values) const {
        FILE* file = std::fopen(path().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string text = "<plist version=\"1.0\"><dict>" + values + "</dict></plist>";
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

private:
    std::string m_dir;
};

// A particle count of three billion with a high emission rate was taken as
// it stood: the first frame tried to make every particle and ran out of
// memory.
TEST_F(ParticleSystemRegressionTest, HugeParticleCountsAreCut) {
    write(
        "<key>maxParticles</key><real>3000000000</real>"
        "<key>emissionRate</key><real>1e30</real>"
        "<key>particleLifespan</key><real>10</real>");
    testsupport::LogCapture log;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(path());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), ParticleSystemQuad::kMaxParticlesFromFile);
    EXPECT_TRUE(log.contains("asks for 3000000000 particles, kept to 65536"));
    // One step asks for about 1e30 / 60 particles, far more than there is room for, so a single
    // update fills the system exactly to its limit. The 10 second life keeps them alive for the
    // count.
    particles->update(1.0f / 60.0f);
    EXPECT_EQ(particles->getParticleCount(), 65536u);
}

TEST_F(ParticleSystemRegressionTest, CountsUpToTheLimitAreKept) {
    // Exactly the limit: the value must pass unchanged and without the log line about cutting.
    write("<key>maxParticles</key><real>65536</real>");
    testsupport::LogCapture log;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(path());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), 65536u);
    EXPECT_FALSE(log.contains("kept to"));
}

}  // namespace
