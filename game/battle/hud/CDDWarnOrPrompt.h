#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// Short-lived pictures over the battlefield: words rising over an enemy,
// one-shot effects and the boss warning. The one instance sits on the battle
// layer; every prompt goes onto that parent and removes itself when done.
class CDDWarnOrPrompt : public engine::Node {
public:
    static CDDWarnOrPrompt* intance;

    static CDDWarnOrPrompt* sharedWarnOrPromt();
    // Takes the instance off its parent, deletes it and clears the pointer.
    static void removePrompt();

    std::string getClassName() const override { return "CDDWarnOrPrompt"; }

    // The frame `pictureName` rises at point and goes; "BiSha.png" also
    // flashes "ArrowEffect4".
    void popUpWarmToImage(const char* pictureName, const engine::Point& point);
    // The catalogue animation plays once at point.
    void popUpAnim(const char* animationName, const engine::Point& point);
    // "Boss_Tips.png" fades in at point while the parent shakes.
    void popUpBossWarn(const engine::Point& point);

    void moveToVanishToImage(engine::Node* node);
    void popUpAnimDone(engine::Node* node);

protected:
    CDDWarnOrPrompt() = default;
    ~CDDWarnOrPrompt() override;

private:
    // The parent prompts go onto; null (logged) when the instance has none.
    engine::Node* promptParent(const char* what) const;
};
