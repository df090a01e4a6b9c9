/*
 * Keeps the typed text apart from what the label draws. Changes to the text, the placeholder or
 * secure entry are stored in members first, and refreshDisplay then derives the label's string
 * from them. Input method calls arrive at insertText and deleteBackward, which ask the delegate
 * before they touch m_inputText; a refusal leaves both the text and the display as they were.
 */
#include "engine/ui/TextFieldTTF.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/TextFieldDelegate.h"
#include "engine/ui/Utf8.h"

namespace engine {

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return textFieldWithPlaceHolder(placeholder, Size(), TextHAlignment::LEFT, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    TextFieldTTF* field = new TextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

TextFieldTTF::~TextFieldTTF() = default;

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
    if (!LabelTTF::initWithString(placeholder, fontName, fontSize, dimensions, alignment)) return false;
    m_placeholder = placeholder;
    refreshDisplay();
    return true;
}

std::string TextFieldTTF::describeExtra() const {
    // The base describes the label's string, which would present the placeholder as if it were
    // text.
    if (isShowingPlaceHolder()) return "placeholder=\"" + m_placeholder + "\"";
    return LabelTTF::describeExtra();
}

void TextFieldTTF::setString(const std::string& text) {
    m_inputText = text;
    refreshDisplay();
}

size_t TextFieldTTF::getCharCount() const { return utf8::countChars(m_inputText); }

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    m_placeholder = placeholder;
    refreshDisplay();
}

void TextFieldTTF::setSecureTextEntry(bool secure) {
    if (m_secure == secure) return;
    m_secure = secure;
    refreshDisplay();
}

// The delegate answers true to refuse, hence the negation; without a delegate attaching is
// allowed.
bool TextFieldTTF::canAttachWithIME() { return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this)); }

bool TextFieldTTF::canDetachWithIME() { return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this)); }

void TextFieldTTF::insertText(const std::string& text) {
    // Holds the field, since a delegate callback may drop the last other reference to it.
    RefPtr<TextFieldTTF> self(this);
    const size_t lineBreak = text.find('\n');
    const std::string head = text.substr(0, lineBreak);
    // For "ab\ncd" the delegate is asked about "ab", then about "\n". Refusing the first does not
    // stop the second, and a lone "\n" skips the first question.
    if (!head.empty() && !(m_delegate && m_delegate->onTextFieldInsertText(this, head))) {
        m_inputText += head;
        refreshDisplay();
    }
    if (lineBreak == std::string::npos) return;
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n")) return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    // With nothing to delete the delegate is not asked.
    if (m_inputText.empty()) return;
    std::string deleted;
    const std::string rest = utf8::dropLastChar(m_inputText, &deleted);
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, deleted)) return;
    m_inputText = rest;
    refreshDisplay();
}

// The placeholder does not pass through here, so it stays readable with secure entry on.
std::string TextFieldTTF::textForDisplay() const { return m_secure ? utf8::maskChars(m_inputText) : m_inputText; }

// The call must name LabelTTF: the field's own setString would overwrite m_inputText and call this
// method again without end.
void TextFieldTTF::refreshDisplay() { LabelTTF::setString(m_inputText.empty() ? m_placeholder : textForDisplay()); }

}  // namespace engine
