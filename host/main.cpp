#include <iostream>
#include <string>

#include "host/HostRunner.h"
#include "host/HostScript.h"

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!HostRunner::parseArguments(argc, argv, options, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    HostScript script;
    if (!options.scriptPath.empty() && !script.loadFile(options.scriptPath, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    HostRunner runner(std::cout);
    runner.setUp(options);
    return runner.run(script);
}
