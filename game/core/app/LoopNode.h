#pragma once

#include <string>

#include "engine/scene/Node.h"

// The timer node: counts the action-point restore countdown down every
// second and renews the server number every 3000 s. It is in no scene; it
// runs by itself from the moment it is made.
class LoopNode : public engine::Node {
public:
    static constexpr size_t kPathBufferSize = 256;

    static LoopNode* getInstance();
    static void destroyInstance();

    std::string getClassName() const override { return "LoopNode"; }

    // One call is one second, whatever dt says.
    void updateGameTime(float dt);
    // Asks for a new server number.
    void updateSN(float dt);
    // The heartbeat request, only once someone has logged in (login level
    // above 0). Nothing schedules it.
    void sendHeartMsg(float dt);

private:
    LoopNode();
    ~LoopNode() override;
};

extern LoopNode* g_pLoopNode;
