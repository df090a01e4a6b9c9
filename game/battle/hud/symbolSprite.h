#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"

// One symbol of the wave strip: the pictures of a wave's groups, one after
// the other, each fading out and the next fading in.
class symbolSprite : public engine::Sprite {
public:
    static constexpr float kFadeTime = 2.85f;

    // A sprite of the first picture (null for an empty list or a first
    // picture that cannot be loaded); two or more pictures start the cycle.
    static symbolSprite* symbolSpriteWithType(const std::vector<std::string>& names);

    std::string getClassName() const override { return "symbolSprite"; }

    // One cycle step: the picture of the index (wrapped), a fade in when the
    // sprite is fully transparent, else a fade out, then the next step.
    void showSymbolSprite();

    const std::vector<std::string>& getNames() const { return m_names; }
    size_t getNextIndex() const { return m_index; }
    // The picture shown now.
    const std::string& getShownName() const { return m_shown; }

protected:
    friend struct engine::Factory;
    symbolSprite() = default;

private:
    std::vector<std::string> m_names;
    size_t m_index = 0;
    bool m_toggle = false;
    std::string m_shown;
};
