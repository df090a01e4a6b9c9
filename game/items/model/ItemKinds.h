#pragma once

#include <string>

#include "engine/scene/Color.h"

// Item types, quality colours and gem kinds. Every value comes from the
// server, so each look-up checks it first and answers null, false or an empty
// text for one it does not know.
namespace itemkinds {

constexpr int kFirstType = 1;
constexpr int kLastType = 5;  // 1 weapon, 2 armour, 3 mount, 4 book, 5 accessory
constexpr int kSlotCount = 5;
constexpr int kMinGemQuality = 1;
constexpr int kMaxGemQuality = 6;

// Stats a gem raises; also the order of the equipment screen's differences.
enum Stat { kAttack, kDefence, kCounter, kHit, kHealth, kDodge, kCritical, kStatCount };

struct ItemType {
    int type;
    const char* caption;
    const char* stat1;
    const char* stat2;
    Stat firstStat;
    Stat secondStat;
};

// Null for a type outside 1-5.
const ItemType* itemType(int type);
// Slot index 0-4 of the type, or -1.
int slotOfType(int type);

// The name colour of qualities 11-14; false for any other quality.
bool qualityColor(int quality, engine::Color3B& out);

struct GemKind {
    int kind;
    const char* caption;
    const char* emptySocket;  // picture of an empty socket of this kind
    bool percent;             // the bonus is shown as a percentage
    Stat stat;
};

constexpr int kGemKindCount = 7;
// 16 attack, 17 defence, 18 counter, 19 hit, 20 health, 30 dodge, 31 critical.
const GemKind& gemKindAt(int index);
// Null for a kind not in the table.
const GemKind* gemKind(int kind);
bool isGemQuality(int quality);

// "icon_gem_<kind><quality>.png"; empty for an unknown kind or quality.
std::string gemPicture(int kind, int quality);
// "+<bonus>" or "+<bonus>%" by kind; the bonus as the database holds it.
std::string gemBonusText(int kind, const std::string& bonus);

// "icon_consumalbe_<id>.png".
std::string consumablePicture(int id);

// Consumable ids the client names itself.
enum {
    kGoldChest = 7652,
    kSilverChest = 7653,
    kCopperChest = 7654,
    kWoodChest = 7655,
    kGoldKey = 7656,
    kSilverKey = 7657,
    kCopperKey = 7658,
    kWoodKey = 7659,
    kBattleToken = 7660,
    kArenaToken = 7661,
    kSweepToken = 7662,
};

}  // namespace itemkinds

// Chest keys the player holds; the item bag keeps them up to date.
extern int g_iGoldKey;
extern int g_iSilverKey;
extern int g_iIronKey;
extern int g_iWoodKey;
