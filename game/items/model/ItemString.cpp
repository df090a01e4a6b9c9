/*
 * Turns the comma-separated text of an item or a gem stack into a filled struct. Both parsers cut
 * the text to a byte limit first, then split it at the commas and convert the fields by position.
 * The output is overwritten even when the result is false, so a caller gets whatever fields did
 * arrive and learns from the result that some were missing.
 */
#include "game/items/model/ItemString.h"

#include <climits>
#include <vector>

#include "engine/ui/Utf8.h"

std::vector<std::string> ItemString::splitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Empty pieces are kept so that later fields hold their position: "7,,3," gives "7", "",
        // "3" and "".
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

int ItemString::fieldCount(Form form) { return form == Form::Bag ? 17 : 18; }

int ItemString::toInt(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Leaving the loop here keeps a long run of digits from overflowing the long long.
        // "-2147483648" still passes, as its magnitude equals this limit and is not above it.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string ItemString::cutAtCharBoundary(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = 0;
    for (;;) {
        const size_t length = engine::utf8::charLengthAt(text, end);
        // A character that would cross the limit is dropped whole: with 254 bytes taken, a limit
        // of 255 and a three-byte character next, the cut stays at 254.
        if (length == 0 || end + length > maxBytes) break;
        end += length;
    }
    return text.substr(0, end);
}

bool ItemString::parse(const char* text, Form form, ItemFields& out) {
    if (!text) {
        out = ItemFields();
        return false;
    }
    return parse(std::string(text), form, out);
}

bool ItemString::parse(const std::string& text, Form form, ItemFields& out) {
    const size_t limit = form == Form::Inventory ? kMaxInventoryBytes : kMaxBagBytes;
    const std::vector<std::string> fields = splitFields(cutAtCharBoundary(text, limit));
    const int wanted = fieldCount(form);
    // Static, so the reference returned for a missing field stays valid.
    static const std::string kEmpty;
    auto field = [&](int i) -> const std::string& {
        return i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : kEmpty;
    };
    auto number = [&](int i) { return toInt(field(i)); };

    ItemFields item;
    item.id = number(0);
    item.icon = field(1);
    item.picture = "icon_item" + item.icon + ".png";
    item.name = field(2);
    item.type = number(3);
    item.quality = number(4);
    item.text = field(5);
    item.extra = number(6);
    // The slot form skips index 7, so level moves from 7 to 8 and the last socket's quality from
    // 16 to 17.
    const int shift = form == Form::Slot ? 1 : 0;
    item.level = number(7 + shift);
    item.price = number(8 + shift);
    item.stat1 = number(9 + shift);
    item.stat2 = number(10 + shift);
    for (int s = 0; s < 3; ++s) {
        item.sockets[s].kind = number(11 + shift + 2 * s);
        item.sockets[s].quality = number(12 + shift + 2 * s);
    }
    if (form == Form::Inventory) {
        item.owner = field(17);
        if (item.owner == "0") item.owner.clear();
    }
    out = item;
    return static_cast<int>(fields.size()) >= wanted;
}

bool GemStack::parse(const std::string& text, GemStack& out) {
    const std::vector<std::string> fields =
        ItemString::splitFields(ItemString::cutAtCharBoundary(text, ItemString::kMaxInventoryBytes));
    auto number = [&](size_t i) { return i < fields.size() ? ItemString::toInt(fields[i]) : 0; };
    GemStack stack;
    stack.id = number(0);
    stack.kind = number(1);
    stack.quality = number(2);
    stack.count = number(3);
    out = stack;
    return fields.size() >= 4;
}
