#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects whose creator's reference is released after the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every pooled object once; objects pooled while draining stay
    // for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
};

}  // namespace engine
