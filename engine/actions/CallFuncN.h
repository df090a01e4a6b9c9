#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Selectors.h"

namespace engine {

// Calls a member of a target, or a function, with the node the action runs
// on. The selector's target is retained until the action goes.
class CallFuncN : public ActionInstant {
public:
    using Function = std::function<void(Node*)>;

    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    static CallFuncN* create(const Function& function);

    void update(float t) override;
    ActionInstant* reverse() override;

    Ref* getTargetCallback() const { return m_selectorTarget.get(); }

protected:
    CallFuncN() = default;

    RefPtr<Ref> m_selectorTarget;
    SEL_CallFuncN m_selector = nullptr;
    Function m_function;
};

}  // namespace engine
