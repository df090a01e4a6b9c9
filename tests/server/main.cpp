// ambertide_test_server --scenario FILE [--port N] [--port-file FILE]
//
// Serves a scenario on 127.0.0.1 until SIGINT, SIGTERM or a "/__quit" request.
// Prints "listening on 127.0.0.1:PORT" once it accepts connections; with
// --port-file the port is also written (as decimal text) to that file.

#include "tests/server/Scenario.h"
#include "tests/server/TestGameServer.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// Exit code 2 marks a bad command line; failures while loading or starting exit with 1.
int usage() {
    std::fprintf(stderr, "usage: ambertide_test_server --scenario FILE [--port N] [--port-file FILE]\n");
    return 2;
}

// Writes beside the target and renames, so a script polling for the path sees either no new file
// or the complete one. The inner block closes the stream, and with that flushes it, before the
// rename.
bool writePortFile(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << port << "\n";
        if (!file) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scenarioPath;
    std::string portFile;
    int port = 0;
    // Every option takes a value, so an option at the end without one shows the usage text. A
    // repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (option == "--scenario") {
            scenarioPath = value;
        } else if (option == "--port") {
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            // "80x" is refused because parsing stops at the x. The empty check is needed since
            // strtol on "" also ends at the terminator and would pass as 0.
            if (value.empty() || *end != '\0' || number < 0 || number > 65535) {
                return usage();
            }
            port = int(number);
        } else if (option == "--port-file") {
            portFile = value;
        } else {
            return usage();
        }
    }
    if (scenarioPath.empty()) {
        return usage();
    }

    testserver::Scenario scenario;
    std::string error;
    if (!testserver::Scenario::loadFile(scenarioPath, scenario, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Signals are taken synchronously below; the server's threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must happen before start() creates threads; a thread with these signals unblocked could
    // receive one and end the process without stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    testserver::TestGameServer server(std::move(scenario));
    const int bound = server.start(port);
    if (bound <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Written only after a successful start, so the file's appearance tells a waiting script that
    // it can connect.
    if (!portFile.empty() && !writePortFile(portFile, bound)) {
        std::fprintf(stderr, "cannot write %s\n", portFile.c_str());
        server.stop();
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", bound);
    // Output to a pipe is block-buffered, so without the flush a parent process would not see the
    // line while the server runs.
    std::fflush(stdout);

    // 50 ms for each wait. On a timeout sigtimedwait returns -1 and the loop checks the quit flag
    // again, so "/__quit" takes effect within about that time.
    const timespec poll = {0, 50 * 1000 * 1000};
    while (!server.quitRequested()) {
        const int signal = sigtimedwait(&stopSignals, nullptr, &poll);
        if (signal == SIGINT || signal == SIGTERM) {
            break;
        }
    }
    server.stop();
    return 0;
}
