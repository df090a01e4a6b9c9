/*
 * Decides whether a byte buffer is well-formed XML, building no tree and reporting the position
 * and reason of a fault. A first pass validates every character, which lets the later steps scan
 * bytes and decode names without repeating those tests. The grammar methods then share one cursor,
 * m_i: each consumes its construct and returns true, or records a fault at the cursor and returns
 * false, which the callers pass straight up. Open elements are kept on an explicit stack instead
 * of the call stack, so deep nesting costs heap memory and not recursion.
 */
#include "engine/resources/XmlWellFormed.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Control characters other than tab, line feed and carriage return are out, as are surrogates,
// 0xFFFE and 0xFFFF. Zero is out too, so no later step meets a NUL byte.
bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The colon counts as an ordinary name character; prefixes are not checked against namespace
// declarations.
bool isNameStart(uint32_t c) {
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(uint32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One UTF-8 sequence at p (shortest form, no surrogates); its length, 0 when broken.
size_t decodeUtf8(const unsigned char* p, size_t left, uint32_t& c) {
    // Reads p[0] before looking at left, so the caller must have at least one byte remaining.
    if (p[0] < 0x80) {
        c = p[0];
        return 1;
    }
    size_t length = 0;
    // The smallest code point that needs this many bytes. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9
    // and passes, while C0 80 gives 0, which is below 0x80, and is refused as an overlong form.
    uint32_t least = 0;
    if ((p[0] & 0xE0) == 0xC0) {
        length = 2, least = 0x80, c = p[0] & 0x1F;
    } else if ((p[0] & 0xF0) == 0xE0) {
        length = 3, least = 0x800, c = p[0] & 0x0F;
    } else if ((p[0] & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, c = p[0] & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is refused before its missing bytes are read.
    if (left < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// Good for one run: the cursor and the open-element stack are not reset for another. It holds the
// caller's buffer and fault by pointer and reference, so both must outlive it.
class Checker {
public:
    Checker(const char* data, size_t length, XmlFault& fault)
        : m_p(reinterpret_cast<const unsigned char*>(data)), m_n(length), m_fault(fault) {}

    bool run() {
        if (!checkCharacters()) return false;
        // The byte order mark passes the character check but is not white space, so it has to be
        // stepped over here.
        if (startsWith("\xEF\xBB\xBF")) m_i = 3;
        // The white space test tells the declaration from targets such as "<?xml-stylesheet",
        // which go to instruction(). No space is skipped beforehand, so a declaration after a
        // blank line also lands there and is refused.
        if (startsWith("<?xml") && m_i + 5 < m_n && isSpace(m_p[m_i + 5])) {
            if (!declaration()) return false;
        }
        bool doctype = false;
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<?")) {
                if (!instruction()) return false;
            } else if (startsWith("<!DOCTYPE")) {
                if (doctype) return fail("a second DOCTYPE");
                doctype = true;
                if (!doctypeDeclaration()) return false;
            } else {
                break;
            }
        }
        // Covers an empty buffer, one holding only comments or instructions, and stray text before
        // the root.
        if (m_i >= m_n || m_p[m_i] != '<') return fail("no root element");
        if (!element()) return false;
        // After the root only white space, comments and instructions may follow; a DOCTYPE here
        // counts as content.
        for (;;) {
            skipSpace();
            if (m_i >= m_n) return true;
            if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<?")) {
                if (!instruction()) return false;
            } else {
                return fail("content after the root element");
            }
        }
    }

private:
    // Returns false so callers can write "return fail(...)". The offset is wherever the cursor
    // stands, which is why some callers move m_i back to the offending name first. A later call
    // overwrites an earlier fault.
    bool fail(const char* reason) {
        m_fault.reason = reason;
        m_fault.offset = m_i;
        return false;
    }

    bool startsWith(const char* text) const {
        const size_t length = std::strlen(text);
        // The subtraction is unsigned and relies on m_i never passing m_n.
        return m_n - m_i >= length && std::memcmp(m_p + m_i, text, length) == 0;
    }

    void skipSpace() {
        while (m_i < m_n && isSpace(m_p[m_i])) ++m_i;
    }

    bool requireSpace() {
        if (m_i >= m_n || !isSpace(m_p[m_i])) return fail("white space expected");
        skipSpace();
        return true;
    }

    bool expect(const char* text, const char* reason) {
        // The cursor stays put on a mismatch, so the fault points to where the text was expected.
        if (!startsWith(text)) return fail(reason);
        m_i += std::strlen(text);
        return true;
    }

    // Must run before the other steps: name() relies on it for valid sequences. On failure the
    // cursor remains at the bad character; on success it returns to the start.
    bool checkCharacters() {
        bool ascii = true;
        while (m_i < m_n) {
            uint32_t c = 0;
            const size_t length = decodeUtf8(m_p + m_i, m_n - m_i, c);
            if (length == 0) return fail("not UTF-8");
            if (!isXmlChar(c)) return fail("a character XML does not allow");
            ascii = ascii && c < 0x80;
            m_i += length;
        }
        // declaration() needs this to judge encoding names.
        m_ascii = ascii;
        m_i = 0;
        return true;
    }

    // A name at m_i; its extent in [begin, m_i).
    bool name(size_t& begin) {
        begin = m_i;
        bool first = true;
        while (m_i < m_n) {
            uint32_t c = 0;
            // The length is not tested for 0, because checkCharacters() has already accepted this
            // sequence and names begin on a character boundary.
            const size_t length = decodeUtf8(m_p + m_i, m_n - m_i, c);
            // The first character has the stricter rule: "a-b" is taken whole, while "-a" stops at
            // once with nothing consumed.
            if (!(first ? isNameStart(c) : isNameChar(c))) break;
            m_i += length;
            first = false;
        }
        if (first) return fail("a name expected");
        return true;
    }

    bool sameText(size_t a, size_t aEnd, size_t b, size_t bEnd) const {
        return aEnd - a == bEnd - b && std::memcmp(m_p + a, m_p + b, aEnd - a) == 0;
    }

    // "&...;" at m_i.
    bool reference() {
        ++m_i;
        if (m_i < m_n && m_p[m_i] == '#') {
            ++m_i;
            // Only a lower-case x introduces hexadecimal digits; with "X" the loop below meets a
            // character that is no digit and fails.
            const bool hex = m_i < m_n && m_p[m_i] == 'x';
            if (hex) ++m_i;
            uint32_t value = 0;
            size_t digits = 0;
            while (m_i < m_n && m_p[m_i] != ';') {
                const unsigned char c = m_p[m_i];
                uint32_t digit = 0;
                if (c >= '0' && c <= '9') {
                    digit = c - '0';
                } else if (hex && c >= 'a' && c <= 'f') {
                    digit = c - 'a' + 10;
                } else if (hex && c >= 'A' && c <= 'F') {
                    digit = c - 'A' + 10;
                } else {
                    return fail("a broken character reference");
                }
                // "&#x41;" gives 4, then 4 * 16 + 1 = 65. Once past 0x10FFFF the value stops
                // growing, so a long run of digits cannot wrap around to a permitted character.
                value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
                ++digits;
                ++m_i;
            }
            // Refuses "&#;" as well as a reference that the buffer ends before its ";".
            if (digits == 0 || m_i >= m_n) return fail("a broken character reference");
            // The syntax may be right and the character still barred, as in "&#0;".
            if (!isXmlChar(value)) return fail("a character reference to a character XML does not allow");
            ++m_i;
            return true;
        }
        size_t begin = 0;
        if (!name(begin)) return fail("a broken entity reference");
        const size_t end = m_i;
        if (m_i >= m_n || m_p[m_i] != ';') return fail("an entity reference without its \";\"");
        ++m_i;
        // Entities declared in a DOCTYPE are not collected, so using one fails here like any
        // unknown name.
        for (const char* known : {"lt", "gt", "amp", "apos", "quot"}) {
            if (end - begin == std::strlen(known) && std::memcmp(m_p + begin, known, end - begin) == 0) return true;
        }
        m_i = begin;
        return fail("an entity XML does not predefine");
    }

    // Returns the extent without its quotes and leaves the cursor behind the closing one. The text
    // is not inspected, so attribute values, which must check "<" and "&", are scanned in
    // startTag() instead.
    bool quoted(size_t& begin, size_t& end) {
        if (m_i >= m_n || (m_p[m_i] != '"' && m_p[m_i] != '\'')) return fail("a quoted value expected");
        const unsigned char quote = m_p[m_i++];
        begin = m_i;
        while (m_i < m_n && m_p[m_i] != quote) ++m_i;
        if (m_i >= m_n) return fail("a quoted value without its end");
        end = m_i++;
        return true;
    }

    // The value after "name" in the declaration.
    bool pseudoAttribute(size_t& begin, size_t& end) {
        skipSpace();
        if (!expect("=", "\"=\" expected")) return false;
        skipSpace();
        return quoted(begin, end);
    }

    bool declaration() {
        m_i += 5;
        size_t begin = 0;
        size_t end = 0;
        skipSpace();
        if (!expect("version", "a version expected") || !pseudoAttribute(begin, end)) return false;
        // Needs "1." and at least one digit, so "1.0" and "1.10" pass while "1." and "2.0" do not.
        if (end - begin < 3 || m_p[begin] != '1' || m_p[begin + 1] != '.') return fail("an XML version expected");
        for (size_t i = begin + 2; i < end; ++i) {
            if (m_p[i] < '0' || m_p[i] > '9') return fail("an XML version expected");
        }
        // Remembers whether white space came before the next item. Without it "encoding" is not
        // recognised, and version="1.0"encoding=... fails at the final "?>".
        bool spaced = m_i < m_n && isSpace(m_p[m_i]);
        skipSpace();
        if (spaced && startsWith("encoding")) {
            m_i += 8;
            if (!pseudoAttribute(begin, end)) return false;
            std::string encoding(reinterpret_cast<const char*>(m_p + begin), end - begin);
            // Encoding names are compared without regard to case; folding ASCII by hand avoids the
            // locale.
            for (char& c : encoding) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (encoding.empty()) return fail("an empty encoding name");
            // Under another name, such as "iso-8859-1", the bytes are accepted only if they are
            // all ASCII, as the check has read them as UTF-8.
            if (encoding != "utf-8" && encoding != "us-ascii" && !m_ascii) return fail("an encoding that is not read");
            spaced = m_i < m_n && isSpace(m_p[m_i]);
            skipSpace();
        }
        if (spaced && startsWith("standalone")) {
            m_i += 10;
            if (!pseudoAttribute(begin, end)) return false;
            if (!sameValue(begin, end, "yes") && !sameValue(begin, end, "no")) return fail("standalone is yes or no");
            skipSpace();
        }
        return expect("?>", "a broken XML declaration");
    }

    bool sameValue(size_t begin, size_t end, const char* text) const {
        return end - begin == std::strlen(text) && std::memcmp(m_p + begin, text, end - begin) == 0;
    }

    bool comment() {
        // Stepping over all four characters keeps the opening dashes from serving as the closing
        // ones, so "<!--->" is not a complete comment.
        m_i += 4;
        for (; m_i + 1 < m_n; ++m_i) {
            // The first "--" decides: it either closes the comment or is a fault, so an ending of
            // "--->" is refused.
            if (m_p[m_i] == '-' && m_p[m_i + 1] == '-') {
                if (m_i + 2 < m_n && m_p[m_i + 2] == '>') {
                    m_i += 3;
                    return true;
                }
                return fail("\"--\" inside a comment");
            }
        }
        return fail("a comment without its end");
    }

    bool instruction() {
        m_i += 2;
        size_t begin = 0;
        if (!name(begin)) return false;
        // Setting bit 0x20 folds ASCII case, so "XML" is caught as well. The length test lets
        // longer targets such as "xml-stylesheet" through.
        if (m_i - begin == 3 && (m_p[begin] | 0x20) == 'x' && (m_p[begin + 1] | 0x20) == 'm' &&
            (m_p[begin + 2] | 0x20) == 'l') {
            m_i = begin;
            return fail("an XML declaration that is not at the start");
        }
        // A target may stand alone, as in "<?a?>"; anything else after it must be set off by white
        // space.
        if (startsWith("?>")) {
            m_i += 2;
            return true;
        }
        if (!requireSpace()) return false;
        for (; m_i + 1 < m_n; ++m_i) {
            if (m_p[m_i] == '?' && m_p[m_i + 1] == '>') {
                m_i += 2;
                return true;
            }
        }
        return fail("a processing instruction without its end");
    }

    bool doctypeDeclaration() {
        m_i += 9;
        size_t begin = 0;
        size_t end = 0;
        if (!requireSpace() || !name(begin)) return false;
        const bool spaced = m_i < m_n && isSpace(m_p[m_i]);
        skipSpace();
        // An external identifier needs white space before it, while "[" may follow the name
        // directly.
        if (spaced && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
            const bool isPublic = startsWith("PUBLIC");
            m_i += 6;
            if (!requireSpace() || !quoted(begin, end)) return false;
            if (isPublic) {
                for (size_t i = begin; i < end; ++i) {
                    const unsigned char c = m_p[i];
                    // strchr would also match a zero byte through its terminator, but
                    // checkCharacters() has ruled those out.
                    if (!(c == ' ' || c == '\r' || c == '\n' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || std::strchr("-'()+,./:=?;!*#@$_%", c))) {
                        m_i = i;
                        return fail("a character a public identifier does not allow");
                    }
                }
                // PUBLIC takes a second quoted text, the system identifier; SYSTEM has only the
                // one read above.
                if (!requireSpace() || !quoted(begin, end)) return false;
            }
            skipSpace();
        }
        if (m_i < m_n && m_p[m_i] == '[') {
            ++m_i;
            if (!internalSubset()) return false;
            skipSpace();
        }
        return expect(">", "a broken DOCTYPE");
    }

    // Passed over: declarations, with their quoted texts, comments and
    // instructions, up to the closing "]".
    bool internalSubset() {
        while (m_i < m_n) {
            const unsigned char c = m_p[m_i];
            if (c == ']') {
                ++m_i;
                return true;
            }
            if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<?")) {
                if (!instruction()) return false;
            } else if (c == '"' || c == '\'') {
                // Skipped as a unit, so a "]" inside a quoted entity value does not end the
                // subset. Comments are taken earlier, so an apostrophe in one does not open a
                // quoted text.
                size_t begin = 0;
                size_t end = 0;
                if (!quoted(begin, end)) return false;
            } else {
                ++m_i;
            }
        }
        return fail("an internal subset without its end");
    }

    // Start tag at m_i; "/>" or ">" then content up to the matching end tag.
    bool startTag(bool& empty) {
        ++m_i;
        size_t begin = 0;
        if (!name(begin)) return false;
        // Stores offsets into the buffer rather than a copy of the name; element() compares the
        // end tag against them.
        m_open.push_back({begin, m_i});
        std::vector<std::pair<size_t, size_t>> attributes;
        for (;;) {
            const bool spaced = m_i < m_n && isSpace(m_p[m_i]);
            skipSpace();
            if (startsWith("/>")) {
                m_i += 2;
                // An empty element gets no end tag, so its entry must go now or the next end tag
                // would be matched against it.
                m_open.pop_back();
                empty = true;
                return true;
            }
            if (startsWith(">")) {
                ++m_i;
                empty = false;
                return true;
            }
            // Checked after both tag ends, since "<a>" and "<a/>" need no space, but a="1"b="2" is
            // refused here.
            if (!spaced) return fail("white space expected before an attribute");
            size_t nameBegin = 0;
            if (!name(nameBegin)) return false;
            const size_t nameEnd = m_i;
            // Compares with each earlier name of this tag, so the cost grows with the square of
            // the attribute count.
            for (const auto& seen : attributes) {
                if (sameText(seen.first, seen.second, nameBegin, nameEnd)) {
                    m_i = nameBegin;
                    return fail("an attribute given twice");
                }
            }
            attributes.emplace_back(nameBegin, nameEnd);
            skipSpace();
            if (!expect("=", "\"=\" expected after an attribute name")) return false;
            skipSpace();
            if (m_i >= m_n || (m_p[m_i] != '"' && m_p[m_i] != '\'')) return fail("a quoted attribute value expected");
            const unsigned char quote = m_p[m_i++];
            while (m_i < m_n && m_p[m_i] != quote) {
                if (m_p[m_i] == '<') return fail("\"<\" in an attribute value");
                if (m_p[m_i] == '&') {
                    // reference() moves the cursor past the ";", so only the other branch steps by
                    // hand.
                    if (!reference()) return false;
                } else {
                    ++m_i;
                }
            }
            if (m_i >= m_n) return fail("an attribute value without its end");
            ++m_i;
        }
    }

    bool element() {
        bool empty = false;
        if (!startTag(empty)) return false;
        // Child start tags push onto m_open and end tags pop, so the loop ends when the root
        // closes. A root such as "<a/>" leaves the stack empty and skips the loop.
        while (!m_open.empty()) {
            if (m_i >= m_n) return fail("an element without its end tag");
            const unsigned char c = m_p[m_i];
            if (c == '&') {
                if (!reference()) return false;
            } else if (c != '<') {
                if (c == ']' && startsWith("]]>")) return fail("\"]]>\" in text");
                ++m_i;
            } else if (startsWith("</")) {
                m_i += 2;
                size_t begin = 0;
                if (!name(begin)) return false;
                // Only the innermost open element may close: "<a><b></a>" fails, with the offset
                // set to the name in the end tag.
                if (!sameText(begin, m_i, m_open.back().first, m_open.back().second)) {
                    m_i = begin;
                    return fail("an end tag that does not match its start tag");
                }
                skipSpace();
                if (!expect(">", "a broken end tag")) return false;
                m_open.pop_back();
            } else if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<![CDATA[")) {
                // Markup characters lose their meaning up to the first "]]>", so "<" and "&" are
                // passed over unchecked.
                m_i += 9;
                while (m_i < m_n && !startsWith("]]>")) ++m_i;
                if (m_i >= m_n) return fail("a CDATA section without its end");
                m_i += 3;
            } else if (startsWith("<?")) {
                // The general "<!" test must come after the comment and CDATA tests, as it is a
                // prefix of both.
                if (!instruction()) return false;
            } else if (startsWith("<!")) {
                return fail("a declaration inside an element");
            } else if (!startTag(empty)) {
                return false;
            }
        }
        return true;
    }

    const unsigned char* m_p;
    size_t m_n;
    // The shared cursor; it stays between 0 and m_n, and each bounds test counts on that.
    size_t m_i = 0;
    bool m_ascii = true;
    XmlFault& m_fault;
    // Name extents [begin, end) of the elements still open, innermost last.
    std::vector<std::pair<size_t, size_t>> m_open;
};

}  // namespace

// The fault is written only on failure. Null data fails whatever the length, while a non-null
// buffer of length 0 fails as having no root element. The text needs no terminating zero.
bool checkXmlWellFormed(const char* data, size_t length, XmlFault& fault) {
    if (!data) {
        fault.reason = "no data";
        fault.offset = 0;
        return false;
    }
    return Checker(data, length, fault).run();
}

}  // namespace engine
