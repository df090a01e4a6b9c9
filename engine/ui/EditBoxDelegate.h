#pragma once

#include <string>

namespace engine {

class EditBox;

// Told what happens in an EditBox. Order in one editing: began, then one
// text change per change, then ended; the return key (single-line boxes)
// ends the editing and then calls editBoxReturn.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* /*editBox*/) {}
};

}  // namespace engine
