#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Selectors.h"

namespace engine {

// Calls a member of a target, or a function, with the node the action runs
// on and a data pointer given at creation (not owned). The selector's target
// is retained until the action goes.
class CallFuncND : public ActionInstant {
public:
    using Function = std::function<void(Node*, void*)>;

    static CallFuncND* create(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
    static CallFuncND* create(const Function& function, void* data);

    void update(float t) override;
    ActionInstant* reverse() override;

    Ref* getTargetCallback() const { return m_selectorTarget.get(); }
    void* getData() const { return m_data; }

protected:
    CallFuncND() = default;

    RefPtr<Ref> m_selectorTarget;
    SEL_CallFuncND m_selector = nullptr;
    Function m_function;
    void* m_data = nullptr;
};

}  // namespace engine
