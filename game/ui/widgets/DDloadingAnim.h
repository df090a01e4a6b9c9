#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// Turning "loading" picture over the running scene. One for the process.
class DDloadingAnim : public engine::Layer {
public:
    static DDloadingAnim* getInstance();

    std::string getClassName() const override { return "DDloadingAnim"; }

    // Onto the running scene unless it is already on one; starts turning.
    void addCover();
    // Stops turning and leaves the scene.
    void stopRotation();

    engine::Sprite* getPicture() const { return m_pPicture; }

protected:
    DDloadingAnim() = default;
    bool init() override;

private:
    void turn(float dt);

    engine::Sprite* m_pPicture = nullptr;
};
