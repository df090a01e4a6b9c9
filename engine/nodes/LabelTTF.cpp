/*
 * Keeps the properties of a text label and derives its size from them. The create() overloads with
 * text fill in defaults and end in the longest one, which runs initWithString(). That stores the
 * fields and calls updateContentSize(), and the setters for text, font size and dimensions call it
 * again. The size therefore follows these three inputs, while font name and alignment do not
 * affect it.
 */
#include "engine/nodes/LabelTTF.h"

#include "engine/nodes/TextMetrics.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    LabelTTF* label = new LabelTTF();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    LabelTTF* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

// A plain init() is an empty label with a default font, so both ways of creating a label share one
// setup path.
bool LabelTTF::init() { return initWithString("", "Helvetica", 12.0f); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Runs after the text, font size and dimensions are stored, because it reads all three.
    updateContentSize();
    return true;
}

std::string LabelTTF::describeExtra() const {
    // One line in the tree dump: line breaks written as \n.
    std::string text;
    // Only line breaks are rewritten; quotes and other characters go out as they are.
    for (char c : m_text) {
        if (c == '\n') {
            text += "\\n";
        } else {
            text.push_back(c);
        }
    }
    return "text=\"" + text + "\"";
}

void LabelTTF::setString(const std::string& text) {
    // Setting the same text again skips the measuring, so callers may do it repeatedly at little
    // cost.
    if (text == m_text) return;
    m_text = text;
    updateContentSize();
}

// No resize is needed here: the estimates take the text and the font size, not the font name.
void LabelTTF::setFontName(const std::string& fontName) { m_fontName = fontName; }

void LabelTTF::setFontSize(float fontSize) {
    m_fontSize = fontSize;
    updateContentSize();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    updateContentSize();
}

// Counts the lines of the stored text; lines that come from wrapping into a box width are not
// included.
size_t LabelTTF::getLineCount() const { return TextMetrics::splitLines(m_text).size(); }

void LabelTTF::updateContentSize() {
    Size size;
    // Dimensions of 200x50 are used as they are, whatever the text; 200x0 wraps the text into a
    // width of 200; 0x50 falls to the last branch, where the height is ignored and the text is
    // measured unwrapped.
    if (m_dimensions.width > 0.0f && m_dimensions.height > 0.0f) {
        size = m_dimensions;
    } else if (m_dimensions.width > 0.0f) {
        size = TextMetrics::estimateInWidth(m_text, m_fontSize, m_dimensions.width);
    } else {
        size = TextMetrics::estimate(m_text, m_fontSize);
    }
    setTextureRect(Rect(Point(), size));
}

}  // namespace engine
