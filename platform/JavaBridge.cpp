#include "platform/JavaBridge.h"

#include <atomic>

namespace platform {
namespace {
// Set once when the Java side loads the library, read from any thread.
std::atomic<JavaBridge*> g_bridge{nullptr};
}  // namespace

JavaBridge* JavaBridge::get() { return g_bridge.load(std::memory_order_acquire); }

void JavaBridge::set(JavaBridge* bridge) { g_bridge.store(bridge, std::memory_order_release); }

}  // namespace platform
