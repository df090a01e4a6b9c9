#pragma once

#include <string>

#include "game/items/model/widgets/CGem.h"

// A combining charm: adds its bonus to the success rate of a combination.
// Touch and use on screen as CGem.
class CBonuseGem : public CGem {
public:
    CBonuseGem() = default;

    std::string getClassName() const override { return "CBonuseGem"; }

    // The registered sprite and the bonus; name and text when given. 1.
    int Create(int id, const std::string& icon, float bonus, const char* name = nullptr, const char* text = nullptr);

    float m_fBonus = 0.0f;
    std::string m_text;
};
