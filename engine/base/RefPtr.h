/*
 * Keeps one reference on a counted object for as long as the pointer holds it. Copies take a
 * reference of their own, while moves hand over the existing one and leave the source null. Copy
 * and raw-pointer assignment both go through reset().
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning pointer for Ref-derived members: retains what it is given and
// releases it when reset or destroyed.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // This adds to the creator's reference: a RefPtr made from a fresh object brings its count to
    // 2.
    RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        // Without this check a self-move would release the object and end up null.
        if (this != &other) {
            reset();
            m_object = other.m_object;
            other.m_object = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        // Retaining first keeps an object with count 1 alive when it is assigned to itself.
        if (object) object->retain();
        T* old = m_object;
        m_object = object;
        if (old) old->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

}  // namespace engine
