/*
 * Runs the host from the command line: it either writes the demo assets and stops, or sets up the
 * runner, starts the game if wanted and plays the script. Exit code 2 means bad arguments or
 * script, 1 a failed asset write or launch; otherwise the runner decides.
 */
#include <iostream>
#include <string>

#include "host/DemoAssets.h"
#include "host/HostGame.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"

int main(int argc, char** argv) {
    HostOptions options;
    // HostOptions defaults to an empty scene, so this is set before parsing.
    options.game = true;
    std::string error;
    if (!HostRunner::parseArguments(argc, argv, options, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (!options.makeDemoAssets.empty()) {
        if (!DemoAssets::write(options.makeDemoAssets, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << "demo assets written to " << options.makeDemoAssets << "\n";
        return 0;
    }
    HostScript script;
    if (!options.scriptPath.empty() && !script.loadFile(options.scriptPath, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    HostRunner runner(std::cout);
    runner.setUp(options);
    if (options.game && !HostGame::start(options, std::cout)) {
        std::cerr << "the game did not launch\n";
        return 1;
    }
    const int code = runner.run(script);
    if (options.game) HostGame::printPlayerState(std::cout);
    return code;
}
