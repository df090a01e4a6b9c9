/*
 * Keeps a list of actions per node and steps the started ones each frame. m_targets owns the
 * per-node records in visiting order, and m_byTarget finds a live record by its node. Removal
 * marks entries dead; tidy() later erases and releases them. Tidying is held off while m_busy is
 * above zero, so an action can add or remove actions from inside its own step or start without
 * breaking the loops. Each entry holds one retain, taken in addAction and given back in tidy().
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

struct ActionManager::Entry {
    Action* action = nullptr;  // retained
    bool started = false;
    bool dead = false;
};

// Held by unique_ptr so that its address survives growth of m_targets: m_byTarget and the running
// loops point at it. A dead record is no longer in the map, so nothing new is added to it.
struct ActionManager::TargetActions {
    Node* target = nullptr;
    bool paused = false;
    bool dead = false;
    std::vector<Entry> actions;
};

// Defined here because the header only declares TargetActions, and unique_ptr needs the full type
// to delete it.
ActionManager::ActionManager() = default;

// Entries hold plain pointers, so their retains must be given back by hand.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction without an action or a target");
        return;
    }
    TargetActions* element = find(target);
    if (!element) {
        m_targets.push_back(std::make_unique<TargetActions>());
        element = m_targets.back().get();
        element->target = target;
        element->paused = paused;
        m_byTarget[target] = element;
    }
    for (const Entry& entry : element->actions) {
        // Dead entries do not count: an action removed and added again within one frame gets a new
        // entry with its own retain.
        if (entry.action == action && !entry.dead) {
            log("ActionManager: the action is already running on this node");
            return;
        }
    }
    action->retain();
    element->actions.push_back(Entry{action, false, false});
    if (!paused) {
        // Set before the call, so that a resumeTarget() from inside startWithTarget does not start
        // the action twice. The busy count keeps the record and the action alive until the start
        // returns.
        element->actions.back().started = true;
        ++m_busy;
        action->startWithTarget(target);
        --m_busy;
        tidyUnlessBusy();
    }
}

void ActionManager::markDead(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    m_needsTidy = true;
}

// m_busy is a count because a start can nest inside update(); only the outermost exit may tidy.
void ActionManager::tidyUnlessBusy() {
    if (m_busy == 0 && m_needsTidy) tidy();
}

void ActionManager::removeAllActions() {
    for (auto& element : m_targets) {
        for (Entry& entry : element->actions) markDead(entry);
        element->dead = true;
    }
    m_byTarget.clear();
    m_needsTidy = true;
    tidyUnlessBusy();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    for (Entry& entry : element->actions) markDead(entry);
    // A new node may get this address before the frame ends.
    element->dead = true;
    m_byTarget.erase(target);
    m_needsTidy = true;
    tidyUnlessBusy();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& element : m_targets) {
        if (element->dead) continue;
        for (Entry& entry : element->actions) {
            if (entry.action == action && !entry.dead) {
                markDead(entry);
                tidyUnlessBusy();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    for (Entry& entry : element->actions) {
        // Tags need not be unique, so later actions with the same tag stay. Untagged actions hold
        // -1 and match a search for it.
        if (!entry.dead && entry.action->getTag() == tag) {
            markDead(entry);
            tidyUnlessBusy();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    TargetActions* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions) {
        if (!entry.dead && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    TargetActions* element = find(target);
    if (!element) return 0;
    return static_cast<unsigned int>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const Entry& e) { return !e.dead; }));
}

// Does nothing for a node without actions: the pause is not remembered, and a later addAction
// takes it from its own argument.
void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetActions* element = find(target);
    if (!element) return;
    element->paused = false;
    // startWithTarget may add or remove actions of this target.
    ++m_busy;
    // The size is read again on each pass, so an action added as paused by one of these starts is
    // started here too.
    for (size_t i = 0; i < element->actions.size() && !element->dead; ++i) {
        Entry& entry = element->actions[i];
        if (entry.dead || entry.started) continue;
        entry.started = true;
        entry.action->startWithTarget(target);
    }
    --m_busy;
    tidyUnlessBusy();
}

bool ActionManager::isTargetPaused(Node* target) const {
    TargetActions* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    ++m_busy;
    // Targets and actions added from here on wait for the next frame.
    const size_t targetCount = m_targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TargetActions& element = *m_targets[i];
        const size_t actionCount = element.actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            if (element.dead || element.paused) break;
            // Entries are looked up by index each time, because a step that adds actions can
            // reallocate the vector.
            if (element.actions[j].dead || !element.actions[j].started) continue;
            Action* action = element.actions[j].action;
            action->step(dt);
            // The step may have removed the action or the whole node.
            if (element.actions[j].dead || !action->isDone()) continue;
            // The entry's retain lasts until tidy(), so action stays valid here whatever its
            // callbacks remove.
            action->stop();
            markDead(element.actions[j]);
        }
    }
    --m_busy;
    tidyUnlessBusy();
}

void ActionManager::tidy() {
    // Cleared first, so that removals made during the releases below can ask for another tidy.
    m_needsTidy = false;
    // Releases come last: an action's destructor may release a node whose
    // destructor calls back in here.
    std::vector<Action*> released;
    for (auto& element : m_targets) {
        auto& actions = element->actions;
        for (const Entry& entry : actions) {
            if (entry.dead) released.push_back(entry.action);
        }
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Entry& e) { return e.dead; }),
                      actions.end());
        if (actions.empty() && !element->dead) {
            element->dead = true;
            m_byTarget.erase(element->target);
        }
    }
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [](const std::unique_ptr<TargetActions>& t) { return t->dead; }),
                    m_targets.end());
    for (Action* action : released) action->release();
}

}  // namespace engine
