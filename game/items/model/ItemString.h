#pragma once

#include <string>
#include <vector>

// One piece of equipment as the server sends it: comma-separated fields read
// left to right. The bag form has 17 fields; the slot form (a hero's equipped
// piece) one more integer after "extra" that is skipped; the inventory form
// with owner an 18th text, the wearer's name or "0".
struct ItemFields {
    struct Socket {
        int kind = 0;     // gem kind; 0 = no such socket
        int quality = 0;  // 0 or less = empty
    };

    int id = 0;
    std::string icon;     // the icon field as sent
    std::string picture;  // "icon_item<icon>.png"
    std::string name;
    int type = 0;
    int quality = 0;
    std::string text;
    int extra = 0;
    int level = 0;
    int price = 0;
    int stat1 = 0;
    int stat2 = 0;
    Socket sockets[3];
    std::string owner;  // inventory form only; "0" reads as ""
};

class ItemString {
public:
    enum class Form { Bag, Slot, Inventory };

    // Longest text taken in; a longer one is cut at a character boundary.
    static constexpr size_t kMaxBagBytes = 511;
    static constexpr size_t kMaxInventoryBytes = 255;

    static int fieldCount(Form form);

    // Splits at every comma and converts the numeric fields with plain decimal
    // conversion (leading digits, anything else 0). Fields missing at the end
    // read as 0 or empty text; the result is false for such a short string
    // (and for null), true when every field of the form is there.
    static bool parse(const char* text, Form form, ItemFields& out);
    static bool parse(const std::string& text, Form form, ItemFields& out);

    // The leading decimal number of a field as atoi reads it, clamped to int.
    static int toInt(const std::string& field);
    // At most maxBytes of text, cut back to the start of a UTF-8 character.
    static std::string cutAtCharBoundary(const std::string& text, size_t maxBytes);
    // The comma-separated fields of a text, empty ones kept: "" is one field.
    static std::vector<std::string> splitFields(const std::string& text);
};

// A stack of gems: "itemId,kind,quality,count".
struct GemStack {
    int id = 0;
    int kind = 0;
    int quality = 0;
    int count = 0;

    // False (and missing fields 0) for fewer than four fields.
    static bool parse(const std::string& text, GemStack& out);
};
