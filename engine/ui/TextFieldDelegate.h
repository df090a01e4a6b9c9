#pragma once

#include <string>

namespace engine {

class TextFieldTTF;

// Asked by a TextFieldTTF before it changes; returning true refuses.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool onTextFieldAttachWithIME(TextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* /*sender*/) { return false; }
    // `text` is what would be added; "\n" alone is the enter key, which
    // closes the input method unless refused.
    virtual bool onTextFieldInsertText(TextFieldTTF* /*sender*/, const std::string& /*text*/) { return false; }
    // `deleted` is the character the backspace would take.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* /*sender*/, const std::string& /*deleted*/) { return false; }
};

}  // namespace engine
