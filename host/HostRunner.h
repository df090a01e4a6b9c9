#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "host/HostScript.h"

struct HostOptions {
    int frameWidth = 960;
    int frameHeight = 640;
    // Step on the virtual clock as fast as possible instead of in real time.
    bool fast = false;
    std::string scriptPath;
    std::string resourceRoot;
    std::string writablePath;
    std::string serverUrl;
    // Run the game (the default of the executable) instead of an empty scene.
    bool game = false;
    // Write the demo asset folder here and stop.
    std::string makeDemoAssets;
    // Stop after this much game time when no script ends the run; 0: never.
    double maxSeconds = 0.0;
};

// Steps the director at 1/60 s and plays a host script against it.
class HostRunner {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    // Longest real wait for a reply in fast mode.
    static constexpr double kNetworkWaitSeconds = 10.0;

    // False with a message on bad arguments.
    static bool parseArguments(int argc, const char* const* argv, HostOptions& options, std::string& error);
    static std::string usage();

    explicit HostRunner(std::ostream& out);

    // Frame size, clock mode and the design frame of an empty game.
    void setUp(const HostOptions& options);
    // Plays the script, then keeps stepping until maxSeconds (if set).
    // Returns the exit code.
    int run(const HostScript& script);

    // Frames stepped so far.
    long frames() const { return m_frames; }

private:
    void step();
    void stepFor(double seconds, const std::function<void(double progress)>& perFrame = nullptr);
    void execute(const HostScript::Command& command);

    void reportSceneChange();
    void reportBattleEnd();
    void waitForNetwork();

    std::ostream& m_out;
    const void* m_lastScene = nullptr;
    const void* m_reportedBattle = nullptr;
    HostOptions m_options;
    long m_frames = 0;
    bool m_quit = false;
    double m_realStart = 0.0;
    double m_gameTime = 0.0;
};
