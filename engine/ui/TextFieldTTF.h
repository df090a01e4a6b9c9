#pragma once

#include <string>

#include "engine/nodes/LabelTTF.h"
#include "engine/ui/IMEDelegate.h"

namespace engine {

class TextFieldDelegate;

// A TrueType label that takes text from the input method while attached
// (attachWithIME / detachWithIME). It shows its placeholder while empty, else
// its text, or one "*" per character with secure entry on: the label's own
// string (getString through LabelTTF, describeExtra) is always what is shown,
// never a hidden text.
//
// Typed text is added up to its first line break; the break is the enter key
// and closes the input method (what follows it is dropped). The delegate is
// asked first and may refuse each step.
class TextFieldTTF : public LabelTTF, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    ~TextFieldTTF() override;

    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    std::string getClassName() const override { return "TextFieldTTF"; }
    // placeholder="<placeholder>" while empty, else text="<what is shown>".
    std::string describeExtra() const override;

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    // The field's text (not what is shown).
    void setString(const std::string& text);
    const std::string& getString() const { return m_inputText; }
    // Characters (not bytes) of the text.
    size_t getCharCount() const;

    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setColorSpaceHolder(const Color3B& color) { m_placeholderColor = color; }
    const Color3B& getColorSpaceHolder() const { return m_placeholderColor; }
    bool isShowingPlaceHolder() const { return m_inputText.empty(); }

    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }

    // --- input method
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string getContentText() const override { return m_inputText; }

protected:
    TextFieldTTF() = default;

    // What the label shows for a non-empty text.
    virtual std::string textForDisplay() const;
    void refreshDisplay();

    TextFieldDelegate* m_delegate = nullptr;
    std::string m_inputText;
    std::string m_placeholder;
    Color3B m_placeholderColor{127, 127, 127};
    bool m_secure = false;
};

}  // namespace engine
