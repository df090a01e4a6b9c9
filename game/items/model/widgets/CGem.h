#pragma once

#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// One gem in a socket or a combining slot. Made with plain construction; the
// screens put only its sprite on screen.
class CGem : public engine::Node, public engine::TargetedTouchDelegate {
public:
    CGem() = default;
    ~CGem() override;

    std::string getClassName() const override { return "CGem"; }

    // The sprite of the picture (registered, halved on a small window); 1.
    int Create(const std::string& icon, int id, const std::string& name, int kind, int quality, int value);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    int m_id = 0;
    std::string m_name;
    int m_kind = 0;
    int m_quality = 0;
    int m_value = 0;
    engine::Sprite* m_pSprite = nullptr;  // retained
};
