#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// The banner that announces an achievement reached. It holds two nodes, a
// background and a label, that the screen showing it adds to itself
// (addTo); the banner itself never joins a scene. Both start and end fully
// transparent; PopUp fades them in and out again. The screen keeps the
// banner until it ends.
class CAchievementPopUp : public engine::Node {
public:
    static constexpr int kBackgroundZ = 51;
    static constexpr int kLabelZ = 52;
    // Waits, fade-in, hold and fade-out of PopUp, in seconds.
    static constexpr float kFirstWait = 1.5f;
    static constexpr float kSecondWait = 0.25f;
    static constexpr float kFadeIn = 0.15f;
    static constexpr float kHold = 5.0f;
    static constexpr float kFadeOut = 0.25f;

    static CAchievementPopUp* Create(const char* text);

    std::string getClassName() const override { return "CAchievementPopUp"; }

    // Places both nodes at the point.
    void setPosition(const engine::Point& point) override;
    using engine::Node::setPosition;
    // Adds the background at z-order 51 and the label at 52.
    void addTo(engine::Node* parent);
    // Fades both nodes in after 1.75 s, holds them 5 s and fades them out.
    void PopUp();

    // Where banner k (from 0) of a screen goes: (480, 600 - 60 k).
    static engine::Point slot(int k);

    engine::Sprite* getBackground() const { return m_pBackground.get(); }
    engine::LabelTTF* getLabel() const { return m_pLabel.get(); }

protected:
    friend struct engine::Factory;
    CAchievementPopUp() = default;
    bool init(const char* text);

private:
    engine::RefPtr<engine::Sprite> m_pBackground;
    engine::RefPtr<engine::LabelTTF> m_pLabel;
};
