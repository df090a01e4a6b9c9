/*
 * Turns property list XML into a Value tree in three steps over one buffer: a well-formedness
 * check, a pugixml load, then a recursive walk by Parser from the root element. The file and
 * string entry points lead into readBytes, and the dictionary and list helpers check the root's
 * type before taking its container. Parser gives up at the first error, which readBytes logs
 * before returning a null Value, so a half-built tree never gets out.
 */
#include "engine/resources/PlistReader.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/Base64.h"
#include "engine/resources/XmlWellFormed.h"

namespace engine {
namespace {

// Deep nesting would recurse without bound on a hostile file.
constexpr int kMaxDepth = 256;

// Decimal or "0x" hexadecimal, with an optional sign. Writers emit up to
// 2^64 - 1; what does not fit a signed 64-bit integer becomes the nearest
// real (kept within the finite range).
bool readInteger(const std::string& t, Value& out) {
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
    // Both prefix characters must be present, so a plain "0" stays decimal. A bare "0x" counts as
    // hexadecimal and is then refused because no digits follow.
    const bool hex = t.size() > i + 1 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X');
    if (hex) i += 2;
    if (i == t.size()) return false;
    const uint64_t base = hex ? 16 : 10;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        uint64_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = uint64_t(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = uint64_t(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = uint64_t(c - 'A' + 10);
        } else {
            return false;
        }
        // Tested before the multiply, since uint64_t wraps silently. In decimal,
        // 1844674407370955161 followed by 5 gives exactly 2^64 - 1 and passes, while a following 6
        // sets the flag. The loop still runs on, so that a bad character later in the text is
        // refused.
        if (magnitude > (UINT64_MAX - digit) / base) overflow = true;
        magnitude = magnitude * base + digit;
    }
    const uint64_t smallest = uint64_t(INT64_MAX) + 1;  // magnitude of INT64_MIN
    if (!overflow && !negative && magnitude <= uint64_t(INT64_MAX)) {
        out = Value(static_cast<int64_t>(magnitude));
    } else if (!overflow && negative && magnitude <= smallest) {
        // The magnitude 2^63 is handled apart because it has no positive int64_t that could be
        // negated.
        out = Value(magnitude == smallest ? INT64_MIN : -static_cast<int64_t>(magnitude));
    } else if (!overflow) {
        // Reached from 2^63 up, or beyond 2^63 with a minus sign. 18446744073709551615 becomes the
        // real 2^64, its nearest double.
        const double v = static_cast<double>(magnitude);
        out = Value(negative ? -v : v);
    } else {
        // strtod reads both forms and rounds to nearest.
        double v = std::strtod(t.c_str(), nullptr);
        // Hundreds of digits make strtod return infinity; the largest finite double with the same
        // sign takes its place.
        if (std::isinf(v)) v = std::copysign(std::numeric_limits<double>::max(), v);
        out = Value(v);
    }
    return true;
}

struct Parser {
    std::string name;
    std::string error;

    // Keeps the first message, which is the innermost cause, and returns false so that callers can
    // return the call itself.
    bool fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }

    // Joins the direct text and CDATA pieces in order, since a comment or CDATA section splits the
    // content into several nodes. Child elements add nothing.
    static std::string text(const pugi::xml_node& node) {
        std::string out;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
        }
        return out;
    }

    // Used for numbers and dates; string elements keep their surrounding white space.
    static std::string trimmed(const std::string& s) {
        const char* ws = " \t\r\n";
        const size_t begin = s.find_first_not_of(ws);
        if (begin == std::string::npos) return std::string();
        const size_t end = s.find_last_not_of(ws);
        return s.substr(begin, end - begin + 1);
    }

    // Writes out only on success. The root has depth 0 and each dict or array adds one, so an
    // element 256 levels down is still read and one at 257 fails the whole document.
    bool parse(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return parseDict(node, out, depth);
        if (std::strcmp(tag, "array") == 0) {
            ValueVector items;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                Value item;
                if (!parse(child, item, depth + 1)) return false;
                items.push_back(std::move(item));
            }
            out = Value(std::move(items));
            return true;
        }
        if (std::strcmp(tag, "string") == 0) {
            out = Value(text(node));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            const std::string t = trimmed(text(node));
            if (!readInteger(t, out)) return fail("bad integer \"" + t + "\"");
            return true;
        }
        if (std::strcmp(tag, "real") == 0) {
            const std::string t = trimmed(text(node));
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // The number must fill the whole text: "1.5x" stops strtod early and is refused.
            if (t.empty() || end != t.c_str() + t.size()) return fail("bad real \"" + t + "\"");
            out = Value(v);
            return true;
        }
        if (std::strcmp(tag, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(tag, "false") == 0) {
            out = Value(false);
            return true;
        }
        if (std::strcmp(tag, "date") == 0) {
            out = Value(trimmed(text(node)));
            return true;
        }
        if (std::strcmp(tag, "data") == 0) {
            std::vector<uint8_t> bytes;
            if (!base64Decode(text(node), bytes)) return fail("bad base64 data");
            out = Value(std::move(bytes));
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    // Walks the children as key and value pairs, skipping white space and other non-element nodes.
    // A key followed by another key or by the end is an error, so pairs cannot slip out of step.
    bool parseDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        pugi::xml_node child = node.first_child();
        while (child) {
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0)
                return fail(std::string("<") + child.name() + "> where a <key> belongs");
            const std::string key = text(child);
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0)
                return fail("key \"" + key + "\" without a value");
            Value value;
            if (!parse(valueNode, value, depth + 1)) return false;
            // A repeated key replaces the earlier value.
            map[key] = std::move(value);
            child = valueNode.next_sibling();
        }
        out = Value(std::move(map));
        return true;
    }
};

}  // namespace

Value PlistReader::readBytes(const char* data, size_t length, const std::string& name) {
    if (!data || length == 0) {
        log("plist: empty file: %s", name.c_str());
        return Value();
    }
    XmlFault fault;
    // Comes before the load because pugixml is lenient and accepts some input that is not
    // well-formed.
    if (!checkXmlWellFormed(data, length, fault)) {
        log("plist: not well-formed XML in %s: %s at offset %ld", name.c_str(), fault.reason.c_str(),
            static_cast<long>(fault.offset));
        return Value();
    }
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of white space, so a string element holding two spaces
    // is not read as empty. It also leaves the indentation in the tree, which is why the loops
    // over children skip non-elements.
    const pugi::xml_parse_result result =
        doc.load_buffer(data, length, pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        log("plist: not well-formed XML in %s: %s at offset %ld", name.c_str(), result.description(),
            static_cast<long>(result.offset));
        return Value();
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional: a bare dict root works too. Inside a wrapper the first
    // element is the content, and an empty wrapper leaves root null for the check below.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node first = root.first_child();
        while (first && first.type() != pugi::node_element) first = first.next_sibling();
        root = first;
    }
    if (!root) {
        log("plist: no content in %s", name.c_str());
        return Value();
    }
    Parser parser;
    parser.name = name;
    Value value;
    if (!parser.parse(root, value, 0)) {
        log("plist: bad property list %s: %s", name.c_str(), parser.error.c_str());
        return Value();
    }
    return value;
}

Value PlistReader::readString(const std::string& text, const std::string& name) {
    return readBytes(text.data(), text.size(), name);
}

Value PlistReader::readFile(const std::string& filename) {
    std::vector<uint8_t> data;
    if (!FileUtils::getInstance()->getFileData(filename, data)) {
        log("plist: cannot read file: %s", filename.c_str());
        return Value();
    }
    return readBytes(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

ValueMap PlistReader::dictionaryFromFile(const std::string& filename) {
    Value value = readFile(filename);
    if (value.getType() != Value::Type::Map) {
        // A null value was already logged by the reader, so this line is kept for documents that
        // parsed but have another root type.
        if (!value.isNull()) log("plist: root is not a dictionary: %s", filename.c_str());
        return ValueMap();
    }
    return std::move(value.asValueMap());
}

ValueMap PlistReader::dictionaryFromString(const std::string& text, const std::string& name) {
    Value value = readString(text, name);
    if (value.getType() != Value::Type::Map) {
        if (!value.isNull()) log("plist: root is not a dictionary: %s", name.c_str());
        return ValueMap();
    }
    return std::move(value.asValueMap());
}

ValueVector PlistReader::arrayFromFile(const std::string& filename) {
    Value value = readFile(filename);
    if (value.getType() != Value::Type::Vector) {
        if (!value.isNull()) log("plist: root is not a list: %s", filename.c_str());
        return ValueVector();
    }
    return std::move(value.asValueVector());
}

}  // namespace engine
