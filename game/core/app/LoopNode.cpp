/*
 * Runs the game's background timers from a node that belongs to no scene: one counts down a
 * waiting time each second, the other sends a periodic request. The constructor starts both, and
 * getInstance keeps g_pLoopNode equal to the private instance pointer.
 */
#include "game/core/app/LoopNode.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"

// Creates the node during static initialisation, before main-loop code runs.
LoopNode* g_pLoopNode = LoopNode::getInstance();

namespace {

LoopNode* s_instance = nullptr;

}  // namespace

LoopNode* LoopNode::getInstance() {
    if (!s_instance) {
        s_instance = new LoopNode();
        g_pLoopNode = s_instance;
    }
    return s_instance;
}

void LoopNode::destroyInstance() {
    LoopNode* instance = s_instance;
    // Both pointers are cleared before the release, so the destructor cannot reach the dying node
    // through them; a later getInstance makes a new one.
    s_instance = nullptr;
    g_pLoopNode = nullptr;
    if (instance) instance->release();
}

LoopNode::LoopNode() {
    init();
    // Called by hand, as no parent does it for this node.
    onEnter();
    schedule(schedule_selector(LoopNode::updateGameTime), 1.0f);
    // 3000 seconds, or 50 minutes.
    schedule(schedule_selector(LoopNode::updateSN), 3000.0f);
}

LoopNode::~LoopNode() {
    unschedule(schedule_selector(LoopNode::updateGameTime));
    unschedule(schedule_selector(LoopNode::updateSN));
}

void LoopNode::updateGameTime(float /*dt*/) {
    // Stops at 0, and stands still while the remaining count is at its maximum.
    if (g_iTDReamin < g_iTDMax && g_iSys_TDTime > 0) --g_iSys_TDTime;
}

void LoopNode::updateSN(float /*dt*/) {
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "/?ac=getsn");
    HttpPost::getInstance()->send(path, nullptr, nullptr, "td");
}

void LoopNode::sendHeartMsg(float /*dt*/) {
    const lodin_data& record = CConnectServer::sharedConnectServer()->loginRecord();
    // A record without a positive level sends nothing.
    if (record.level <= 0) return;
    char path[kPathBufferSize];
    const int length = std::snprintf(path, sizeof path, "/?ct=edit&ac=use_heart&usersn=%s",
                                     HttpPost::encodeQueryValue(record.usersn).c_str());
    // snprintf returns the length it needed, so a value of sizeof path or more means the path was
    // cut.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        engine::log("http path of %d bytes does not fit, not sent", length);
        return;
    }
    HttpPost::getInstance()->send(path, nullptr, nullptr, "td");
}
