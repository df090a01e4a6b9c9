#pragma once

#include <string>

// One "enemy_%d" entry of a stage wave: name;id;int;decimal;int. What the
// three numbers after the id mean is up to their readers.
struct m_enemyData {
    static constexpr size_t kMaxName = 51;

    int third = 0;        // third value of the entry
    int id = 0;           // enemy id
    std::string name;     // at most kMaxName bytes
    float fourth = 0.0f;  // fourth value
    int fifth = 0;        // fifth value
};
