/*
 * Loads particle files and plays them in fixed steps of a sixtieth of a second, checking emission,
 * ageing, removal and the values read. The fixture starts a scene on the shared Director and seeds
 * the shared random generator, so each test begins from the same state. Systems are added to that
 * scene and then advanced by running frames, since a system outside the scene does not emit.
 * Counts are mostly checked as ranges, because emission is spread over frames and particle values
 * vary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::RefPtr;

class ParticleSystemTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        restest::ResourceTest::SetUp();
        engine::Director::getInstance()->reset();
        engine::Random::seed(7);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        restest::ResourceTest::TearDown();
    }
    // Plays the given number of frames with an explicit step, so results do not depend on the
    // speed of the machine. Sixty calls make one second before any time scale.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60.0);
    }
    engine::Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, ReadsTheParticleFile) {
    // Held by a RefPtr because no parent node keeps it alive here.
    RefPtr<ParticleSystemQuad> smoke = ParticleSystemQuad::create("smoke_trail.plist");
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->getClassName(), "ParticleSystemQuad");
    EXPECT_EQ(smoke->describeExtra(), "smoke_trail.plist");
    EXPECT_FLOAT_EQ(smoke->getDuration(), 0.5f);
    EXPECT_EQ(smoke->getTotalParticles(), 10u);
    EXPECT_FLOAT_EQ(smoke->getLife(), 0.4f);
    // The rate is derived: 10 particles over a life of 0.4 s give 25 per second.
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 25.0f);  // particles over life span
    EXPECT_EQ(smoke->getPosition(), engine::Point(160, 240));
    EXPECT_EQ(smoke->getGravity(), engine::Point(0, -10));
    EXPECT_EQ(smoke->getEmitterMode(), ParticleSystem::EmitterMode::Gravity);
    EXPECT_EQ(smoke->getBlendFuncSource(), 770);
    ASSERT_NE(smoke->getTexture(), nullptr);
    EXPECT_EQ(smoke->getTexture()->getKey(), "spark.png");
    EXPECT_TRUE(smoke->isActive());
    EXPECT_FALSE(smoke->isAutoRemoveOnFinish());
    EXPECT_EQ(smoke->getParticleCount(), 0u);

    // The picture embedded in the file when no file of that name exists.
    RefPtr<ParticleSystemQuad> embedded = ParticleSystemQuad::create("embedded_texture.plist");
    // The texture's key is the picture's name although no such file exists; the size of 6x5 comes
    // from the embedded data.
    ASSERT_TRUE(embedded);
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_EQ(embedded->getTexture()->getKey(), "embedded_spark.png");
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(embedded->getTexture()->getPixelsHigh(), 5);
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfOnceItsParticlesAreGone) {
    engine::Node* holder = engine::Node::create();
    holder->setTag(91101);
    scene->addChild(holder, 320);
    // The system removes itself from its parent further down, and this reference keeps it alive
    // for the checks after that.
    RefPtr<ParticleSystemQuad> smoke = ParticleSystemQuad::create("smoke_trail.plist");
    smoke->setPosition(0, 0);
    smoke->setAutoRemoveOnFinish(true);
    holder->addChild(smoke.get(), 10);

    // 0.2 s at 25 per second makes 5 particles. The range of 4 to 6 leaves room for rounding at
    // frame borders, and none has reached the end of its life yet.
    frames(12);  // 0.2 s at 25 particles per second
    EXPECT_TRUE(smoke->isActive());
    EXPECT_GE(smoke->getParticleCount(), 4u);
    EXPECT_LE(smoke->getParticleCount(), 6u);
    // Shot upwards (angle 90 +- 20) at about 40 points per second.
    for (const ParticleSystem::Particle& p : smoke->getParticles()) {
        EXPECT_GT(p.timeToLive, 0.0f);
        EXPECT_LE(p.timeToLive, 0.4f);
        EXPECT_GT(p.direction.y, 0.0f);
    }

    // 31 frames in all are about 0.52 s. Automatic removal must wait for the living particles, so
    // the parent is still set.
    frames(19);  // past 0.5 s: emission over, particles still alive
    EXPECT_FALSE(smoke->isActive());
    EXPECT_GT(smoke->getParticleCount(), 0u);
    EXPECT_EQ(smoke->getParent(), holder);
    const unsigned int emitted = smoke->getParticleCount();
    frames(3);
    EXPECT_LE(smoke->getParticleCount(), emitted);  // no new ones

    // 64 frames in all are about 1.07 s, past the 0.5 s of emission plus the 0.4 s a last particle
    // can live.
    frames(30);  // the last particle lived 0.4 s
    EXPECT_EQ(smoke->getParticleCount(), 0u);
    EXPECT_EQ(smoke->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_FALSE(smoke->isRunning());
}

TEST_F(ParticleSystemTest, AnEndlessSystemRunsUntilStoppedAndCanBeReset) {
    ParticleSystemQuad* fire = ParticleSystemQuad::create("fire_forever.plist");
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->getDuration(), ParticleSystem::kDurationInfinity);
    // Set although the system is endless: it must not be removed while it is still emitting,
    // however long it runs.
    fire->setAutoRemoveOnFinish(true);
    scene->addChild(fire);

    frames(600);  // 10 s
    EXPECT_TRUE(fire->isActive());
    EXPECT_GT(fire->getParticleCount(), 15u);
    EXPECT_LE(fire->getParticleCount(), 20u);

    fire->stopSystem();
    EXPECT_FALSE(fire->isActive());
    // Half a second after the stop some particles are still alive, so the automatic removal has
    // not happened yet.
    frames(30);
    EXPECT_GT(fire->getParticleCount(), 0u);
    EXPECT_EQ(fire->getParent(), scene);

    fire->resetSystem();  // old particles die at the next update, emission starts over
    EXPECT_TRUE(fire->isActive());
    frames(1);
    // The old particles are gone, and one frame of fresh emission adds at most one.
    EXPECT_LE(fire->getParticleCount(), 1u);
    frames(30);
    EXPECT_GE(fire->getParticleCount(), 8u);
    // Starting over also calls off the removal that was waiting for the stopped system to empty.
    EXPECT_EQ(fire->getParent(), scene);
}

TEST_F(ParticleSystemTest, OnlyARunningSystemEmitsAndTheTimeScaleSpeedsItUp) {
    // Never added to the scene, so 20 frames neither emit particles nor use up its duration.
    RefPtr<ParticleSystemQuad> idle = ParticleSystemQuad::create("smoke_trail.plist");
    frames(20);
    EXPECT_EQ(idle->getParticleCount(), 0u);
    EXPECT_TRUE(idle->isActive());

    ParticleSystemQuad* fast = ParticleSystemQuad::create("smoke_trail.plist");
    scene->addChild(fast);
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    // 16 frames are about 0.27 s of real time; doubled, they pass the 0.5 s duration. At normal
    // speed the system would still be active.
    frames(16);  // 0.53 s of particle time
    EXPECT_FALSE(fast->isActive());
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInward) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("radial_burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
    scene->addChild(burst);
    frames(6);
    ASSERT_GT(burst->getParticleCount(), 0u);
    for (const ParticleSystem::Particle& p : burst->getParticles()) {
        // The particles start up to 50 points out and move inward. The extra 0.01 allows for float
        // rounding, and after 0.1 s none has come as close as 30.
        EXPECT_LE(p.position.length(), 50.01f);
        EXPECT_GT(p.position.length(), 30.0f);
        EXPECT_LT(p.deltaRadius, 0.0f);
    }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    // Seeds again at the start of each run. The system is removed at the end, since otherwise it
    // would keep drawing from the shared generator during the second run and change its numbers.
    // The positions are copied before that removal.
    auto run = [this]() {
        engine::Random::seed(1234);
        ParticleSystemQuad* system = ParticleSystemQuad::create("fire_forever.plist");
        scene->addChild(system);
        frames(20);
        std::vector<float> xs;
        for (const ParticleSystem::Particle& p : system->getParticles()) xs.push_back(p.position.x);
        system->removeFromParent();
        return xs;
    };
    const std::vector<float> first = run();
    // Guards the comparison below, which two empty lists would pass.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, BadParticleFilesGiveNullOrNoTexture) {
    testsupport::LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create("no_such_particles.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create("truncated.plist"), nullptr);
    EXPECT_TRUE(log.contains("cannot read file: no_such_particles.plist"));
    EXPECT_TRUE(log.contains("not well-formed XML in truncated.plist"));

    // A file without a usable picture still makes a working system.
    log.clear();
    // The log was cleared first, so the message checked below belongs to this file and not to the
    // failures above.
    ParticleSystemQuad* bare = ParticleSystemQuad::create("values.plist");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("particles: no texture for values.plist"));
    scene->addChild(bare);
    frames(10);
    EXPECT_EQ(bare->getParticleCount(), 0u);  // no count, no life: nothing to emit
}

}  // namespace
