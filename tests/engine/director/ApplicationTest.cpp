/*
 * Checks that an application is reachable as the single instance from construction to destruction,
 * and that run() returns 0 when the launch succeeds and 1 when it fails.
 */
#include <gtest/gtest.h>

#include "engine/director/Application.h"

namespace {

class TestApplication : public engine::Application {
public:
    explicit TestApplication(bool launches) : m_launches(launches) {}
    bool applicationDidFinishLaunching() override { return m_launches; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    bool m_launches;
};

TEST(ApplicationTest, OneInstanceReachableWhileAliveAndRunReportsTheLaunch) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        TestApplication app(true);
        EXPECT_EQ(engine::Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    // Made only after the scoped one is gone, so two never exist together.
    TestApplication failing(false);
    EXPECT_EQ(failing.run(), 1);
}

}  // namespace
