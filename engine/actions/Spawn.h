#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs actions side by side, all started together; it lasts as long as the
// longest. A part that ends early is ended exactly and left alone after.
class Spawn : public ActionInterval {
public:
    // Up to the first null; null (logged) when the list is empty.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* reverse() override;

protected:
    Spawn() = default;

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_ended;
};

}  // namespace engine
