/*
 * Tracks the live application in a global pointer and turns its launch result into an exit code.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

Application* g_application = nullptr;

}  // namespace

Application* Application::getInstance() { return g_application; }

Application::Application() {
    if (g_application) log("Application: a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    // A replaced application must not clear the pointer to its successor.
    if (g_application == this) g_application = nullptr;
}

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
