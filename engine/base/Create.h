#pragma once

#include <utility>

namespace engine {

// The plain two-step factory: construct, init(args...), hand to the autorelease
// pool; a failed init deletes the object and gives nullptr. A class whose
// constructor or init is not public names `friend struct engine::Factory;`.
struct Factory {
    template <class T, class... Args>
    static T* createWithInit(Args&&... args) {
        T* object = new T();
        if (object->init(std::forward<Args>(args)...)) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }
};

template <class T, class... Args>
T* createWithInit(Args&&... args) {
    return Factory::createWithInit<T>(std::forward<Args>(args)...);
}

}  // namespace engine
