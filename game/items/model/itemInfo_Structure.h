#pragma once

#include <string>

struct ItemFields;

// One equipped piece, owned by the hero that wears it.
struct itemInfo_Structure {
    int id = 0;
    std::string icon;  // the full picture name, "icon_item<icon>.png"
    std::string name;
    int type = 0;
    int quality = 0;
    std::string text;
    int extra = 0;
    int level = 0;
    int price = 0;
    int stat1 = 0;
    int stat2 = 0;
    int socket1Kind = 0;
    int socket1Quality = 0;
    int socket2Kind = 0;
    int socket2Quality = 0;
    int socket3Kind = 0;
    int socket3Quality = 0;

    itemInfo_Structure() = default;
    explicit itemInfo_Structure(const ItemFields& fields);
    ~itemInfo_Structure();

    int socketKind(int n) const;     // n 0-2
    int socketQuality(int n) const;  // n 0-2
};
