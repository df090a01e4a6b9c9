#pragma once

#include "engine/base/Ref.h"

namespace engine {

// An int as a reference-counted object, for notification payloads.
class Integer : public Ref {
public:
    static Integer* create(int value) {
        Integer* integer = new Integer(value);
        integer->autorelease();
        return integer;
    }

    int getValue() const { return m_value; }

private:
    explicit Integer(int value) : m_value(value) {}
    int m_value;
};

}  // namespace engine
