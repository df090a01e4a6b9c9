/*
 * Keeps the pointer to the store in use, without deleting a replaced one.
 */
#include "platform/ProtectedStorage.h"

namespace platform {
namespace {
ProtectedStorage* g_storage = nullptr;
}

ProtectedStorage* ProtectedStorage::get() { return g_storage; }

void ProtectedStorage::set(ProtectedStorage* storage) { g_storage = storage; }

}  // namespace platform
