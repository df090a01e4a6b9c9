#pragma once

#include "engine/director/Application.h"

// The application object the engine drives.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    // Drops the server client, then the timer node.
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
