#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Selectors.h"

namespace engine {

// Calls a member of a target, or a function, when it runs. The selector's
// target is retained until the action goes.
class CallFunc : public ActionInstant {
public:
    using Function = std::function<void()>;

    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(const Function& function);

    void update(float t) override;
    // A call has no direction: the reverse is the same call.
    ActionInstant* reverse() override;

    Ref* getTargetCallback() const { return m_selectorTarget.get(); }

protected:
    CallFunc() = default;
    void execute();

    RefPtr<Ref> m_selectorTarget;
    SEL_CallFunc m_selector = nullptr;
    Function m_function;
};

}  // namespace engine
