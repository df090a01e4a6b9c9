/*
 * Keeps the fixed tables of equipment types and gem kinds and answers lookups on them. Types are
 * found by position, gem kinds by searching for their number. The picture and bonus texts for gems
 * build on the gem lookup.
 */
#include "game/items/model/ItemKinds.h"

#include <cstdio>

int g_iGoldKey = 0;
int g_iSilverKey = 0;
int g_iIronKey = 0;
int g_iWoodKey = 0;

namespace itemkinds {

namespace {

// Rows must stay in ascending type order without gaps, because itemType finds a row by its
// distance from the first type: type 3 is two rows after type 1.
const ItemType kTypes[] = {
    {1, "武器", "攻击", "命中", kAttack, kHit},   {2, "盔甲", "防御", "气血", kDefence, kHealth},
    {3, "坐骑", "气血", "闪避", kHealth, kDodge}, {4, "兵书", "闪避", "防御", kDodge, kDefence},
    {5, "饰品", "命中", "攻击", kHit, kAttack},
};

const GemKind kGemKinds[kGemKindCount] = {
    {16, "攻击", "BaoShiKong_Hong.png", false, kAttack},   {17, "防御", "BaoShiKong_Lv.png", false, kDefence},
    {18, "反击", "BaoShiKong_Huang.png", true, kCounter},  {19, "命中", "BaoShiKong_Zi.png", false, kHit},
    {20, "气血", "BaoShiKong_Lan.png", false, kHealth},    {30, "闪避", "BaoShiKong_Qing.png", false, kDodge},
    {31, "暴击", "BaoShiKong_Cheng.png", true, kCritical},
};

}  // namespace

const ItemType* itemType(int type) {
    if (type < kFirstType || type > kLastType) return nullptr;
    return &kTypes[type - kFirstType];
}

int slotOfType(int type) { return itemType(type) ? type - kFirstType : -1; }

// For any other quality out is left untouched, so the caller's own colour stands.
bool qualityColor(int quality, engine::Color3B& out) {
    switch (quality) {
    case 11: out = engine::Color3B(0, 255, 0); return true;
    case 12: out = engine::Color3B(0, 255, 255); return true;
    case 13: out = engine::Color3B(215, 65, 255); return true;
    case 14: out = engine::Color3B(255, 185, 0); return true;
    default: return false;
    }
}

// An index out of range gives the first entry, kind 16, so the reference is valid for any
// argument.
const GemKind& gemKindAt(int index) { return kGemKinds[index < 0 || index >= kGemKindCount ? 0 : index]; }

const GemKind* gemKind(int kind) {
    for (const GemKind& entry : kGemKinds) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

bool isGemQuality(int quality) { return quality >= kMinGemQuality && quality <= kMaxGemQuality; }

std::string gemPicture(int kind, int quality) {
    // An unknown kind or quality gives an empty name, which callers must check before loading.
    if (!gemKind(kind) || !isGemQuality(quality)) return std::string();
    char name[64];
    // The two numbers join without a separator: 17 and 3 would give "icon_gem_173.png".
    std::snprintf(name, sizeof name, "icon_gem_%d%d.png", kind, quality);
    return name;
}

std::string gemBonusText(int kind, const std::string& bonus) {
    const GemKind* entry = gemKind(kind);
    // A bonus of "5" becomes "+5%" for kind 18 or 31 and "+5" for the rest, unknown kinds
    // included.
    return "+" + bonus + (entry && entry->percent ? "%" : "");
}

std::string consumablePicture(int id) {
    char name[64];
    std::snprintf(name, sizeof name, "icon_consumalbe_%d.png", id);
    return name;
}

}  // namespace itemkinds
