#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// A layer with a queue of achievement pictures that shows nothing; no
// screen creates it.
class CAchievementLayer : public engine::Layer {
public:
    static CAchievementLayer* create();

    std::string getClassName() const override { return "CAchievementLayer"; }

    // Queues name + ".png"; nothing is shown.
    void showAchievement(const char* name);
    // Takes the node off the layer.
    void animFinish(engine::Node* node);

    const std::vector<std::string>& getQueue() const { return m_queue; }

protected:
    friend struct engine::Factory;
    CAchievementLayer() = default;

private:
    std::vector<std::string> m_queue;
};
