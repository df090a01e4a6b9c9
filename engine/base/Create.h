#pragma once

#include <utility>

namespace engine {

// The plain two-step factory: construct, init(args...), hand to the autorelease
// pool. A failed init deletes the object and gives nullptr.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
