#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"
#include "engine/ui/IMEDelegate.h"

namespace engine {

class EditBoxDelegate;
class LabelTTF;
class Scale9Sprite;

// A box the player types into: a stretched background picture with the text
// (or, while empty, the placeholder) on it.
//
// A tap on the box opens it: it attaches to the IMEDispatcher and becomes
// the focused box, which the platform keyboard (and the host's "type"
// command) fills. Another box opening, detachWithIME() or the box leaving
// the scene close it.
//
// Typed text is limited to the maximum length in characters (UTF-8 code
// points, 0 = no limit): what does not fit is dropped, never cutting a
// character. setText is taken as it is. In every input mode but Any a line
// break is the return key: it closes the box and calls editBoxReturn; in Any
// it is text.
//
// With the Password flag the box shows one "*" per character: the labels,
// describeExtra and the tree dump never hold the text, and nothing here logs
// it. getText gives the text to the game.
//
// Touches: a targeted delegate while running, at the touch priority (0
// unless set), swallowing the touches it claims (a touch that begins on the
// box while it and its parents are visible and it is enabled).
class EditBox : public Node, public TargetedTouchDelegate, public IMEDelegate {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go };

    static constexpr float kTextPadding = 5.0f;

    // The background is stretched to the size; null gives an empty one.
    static EditBox* create(const Size& size, Scale9Sprite* background);

    ~EditBox() override;

    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    std::string getClassName() const override { return "EditBox"; }
    // placeholder="<placeholder>" while empty, else text="<what is shown>".
    std::string describeExtra() const override;

    void onEnter() override;
    void onExit() override;
    void setContentSize(const Size& size) override;

    // --- text
    // Does not call the delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength < 0 ? 0 : maxLength; }
    int getMaxLength() const { return m_maxLength; }

    // --- look
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    const Color3B& getFontColor() const { return m_fontColor; }
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }
    Scale9Sprite* getBackground() const { return m_background; }
    // What the box shows now: the (masked) text, or the placeholder.
    std::string getDisplayedText() const;
    bool isShowingPlaceHolder() const { return m_text.empty(); }

    // --- keyboard
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    KeyboardReturnType getReturnType() const { return m_returnType; }

    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // --- touches
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // A disabled box takes no taps (and closes when open).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isEditing() const { return isAttachedWithIME(); }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;

    // --- input method
    bool canAttachWithIME() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string getContentText() const override { return m_text; }

protected:
    EditBox() = default;

private:
    bool containsTouch(const Touch* touch) const;
    bool isShownOnScreen() const;
    bool isPassword() const { return m_inputFlag == InputFlag::Password; }
    // Adds what fits; true when the text changed.
    bool appendText(const std::string& text);
    void refreshLabels();
    void layoutLabels();

    Scale9Sprite* m_background = nullptr;    // child
    LabelTTF* m_textLabel = nullptr;         // child
    LabelTTF* m_placeholderLabel = nullptr;  // child
    EditBoxDelegate* m_delegate = nullptr;

    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName = "Arial";
    float m_fontSize = 20.0f;
    Color3B m_fontColor = Color3B::white();
    Color3B m_placeholderColor = Color3B::gray();
    int m_maxLength = 0;
    InputMode m_inputMode = InputMode::Any;
    InputFlag m_inputFlag = InputFlag::None;
    KeyboardReturnType m_returnType = KeyboardReturnType::Default;

    int m_touchPriority = 0;
    bool m_enabled = true;
    bool m_touchRegistered = false;
};

}  // namespace engine
