#pragma once

namespace engine {

// Intrusive reference count. A new object starts with one reference held by
// its creator; autorelease() hands that reference to the current pool, which
// drops it after the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

}  // namespace engine
