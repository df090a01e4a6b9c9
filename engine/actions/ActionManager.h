#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Steps the running actions of every node, once per frame from the
// scheduler (at system priority, so the time scale and the director's pause
// apply). Actions are retained while they run; targets are not (a node
// removes its actions in its destructor).
//
// An action added to a paused target (a node that is not running) is not
// started until the target is resumed; an action added to a running target
// is started at once. Actions added during a frame are first stepped in the
// next one; an action removed during a frame is not stepped again. stop() is
// called only on an action that ends by itself; removing one does not call it.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    // Counts actions that have not ended yet, started or waiting.
    unsigned int numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    // Also starts the actions that were waiting for the target.
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct Entry;
    struct TargetActions;

    TargetActions* find(Node* target) const;
    void markDead(Entry& entry);
    void tidyUnlessBusy();
    void tidy();

    std::vector<std::unique_ptr<TargetActions>> m_targets;
    std::unordered_map<Node*, TargetActions*> m_byTarget;
    int m_busy = 0;  // inside update or a start: removal only marks
    bool m_needsTidy = false;
};

}  // namespace engine
