/*
 * Builds frame animations from sprite sheets and keeps them by name in m_animations. Requests by
 * name go through a fixed table, while enemy walks and tower attacks derive their names from the
 * sheet name. Both ways first pass loadSheet, which checks the name, loads the plist and notes the
 * sheet in m_sheets, and then buildFrames, which collects the numbered frames. removeAnimCashe
 * walks m_sheets to undo the loading, and Release runs it before giving up the instance.
 */
#include "game/battle/anim/cAnimationStall.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/core/stores/TdFileUtil.h"

using namespace engine;

cAnimationStall* cAnimationStall::s_instance = nullptr;

namespace {

// Room for a frame name built from a sheet name of any sensible length.
constexpr size_t kFrameNameBuffer = 256;

// An entry of the fixed table: frames "<sheet>_%d.png" when prefix is null,
// else "<prefix>%d.png".
struct TableEntry {
    // The key initAnimation compares with the requested name; it need not match the sheet, and
    // several entries can share one sheet.
    const char* name;
    const char* sheet;
    const char* prefix;
    // Seconds per frame.
    float delay;
};

// Twelve frames per second, about 0.083 s each.
constexpr float k12 = 1.0f / 12.0f;

// Searched from the top, so the first match wins. "smogAnim" takes smog_1.png, smog_2.png and so
// on, while "SpreadAnim" has a prefix and takes T_1.png, T_2.png.
const TableEntry kTable[] = {
    {"poisonAnim", "poisonAnim", nullptr, 0.1f},
    {"smogAnim", "smog", nullptr, 0.081f},
    {"giddyAnim", "XuanYun", nullptr, 0.1f},
    {"GuangAnim", "ChuGuaiGuangXiao", nullptr, 0.2f},
    {"BloodAnim", "BloodAnim", nullptr, 1.0f / 30.0f},
    {"SpreadAnim", "SpreadAnim", "T_", k12},
    {"Shell2Anim", "explode", "explode_", 0.05f},
    {"poisonLevel4", "poisonLevel4", "poison_", 0.1f},
    {"Trebuchet_smoke", "Trebuchet_smoke", "Trebuchet_smoke_", 1.0f / 15.0f},
    {"Trebuchet_Level4_Fire", "Trebuchet_Level4_Fire", "Trebuchet_Level4_Fire_", 7.0f / 60.0f},
    {"ZhiLiaoAnim", "ZhiLiao", "ZhiLiao_", k12},
    {"ZhaoHuan", "ZhaoHuan", "ZhaoHuan_", k12},
    {"GiantHammer_Level1_Dust", "GiantHammer_Level1_Dust", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level2_Dust", "GiantHammer_Level2_Dust", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level3_Dust", "GiantHammer_Level3_Dust", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level4_Dust", "GiantHammer_Level4_Dust", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level5_Dust", "GiantHammer_Level5_Dust", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level1_Wave", "GiantHammer_Level1_Wave", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level2_Wave", "GiantHammer_Level2_Wave", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level3_Wave", "GiantHammer_Level3_Wave", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level4_Wave", "GiantHammer_Level4_Wave", nullptr, 1.0f / 6.0f},
    {"GiantHammer_Level5_Wave", "GiantHammer_Level5_Wave", nullptr, 1.0f / 6.0f},
    {"BleedAnim", "BleedAnim", nullptr, k12},
    {"ArrowEffect4", "ArrowEffect4", nullptr, k12},
    {"ArrowEffect5", "ArrowEffect5", nullptr, k12},
    {"PoisionAnim1", "Poision", "PoisonAnim1_", k12},
    {"PoisionAnim5", "Poision", "PoisonAnim5_", k12},
    {"PoisonEffect1", "Poision", "PoisonEffect1_", k12},
    {"PoisonEffect4", "Poision", "PoisonEffect4_", k12},
    {"PoisonEffect5", "Poision", "PoisonEffect5_", k12},
    {"TrebuchetEffect1", "Trebuchet", "TrebuchetEffect1_", 1.0f / 15.0f},
    {"TrebuchetEffect4", "Trebuchet", "TrebuchetEffect4_", k12},
    {"TrebuchetSmoke", "Trebuchet", "TrebuchetSmoke_", k12},
    {"TrebuchetSmoke5", "Trebuchet", "TrebuchetSmoke5_", k12},
    {"TrebuchetFire4", "Trebuchet", "TrebuchetFire4_", 1.0f / 6.0f},
    {"Shell4", "Trebuchet", "Shell4_", k12},
    {"GiantHammerEffect1", "GiantHammer1", "GiantHammerEffect1_", k12},
    {"LieWen1", "GiantHammer1", "LieWen1_", k12},
    {"GiantHammerEffect4", "GiantHammer4", "GiantHammerEffect4_", k12},
    {"LieWen4", "GiantHammer4", "LieWen4_", k12},
    {"GiantHammerEffect5", "GiantHammer5", "GiantHammerEffect5_", k12},
    {"LieWen5", "GiantHammer5", "LieWen5_", k12},
};

// These words become part of both the stored names and the frame names, so their spelling has to
// match the sheets.
const char* const kDirections[] = {"Down", "Left", "Right", "Up"};

// The name as it may go into a log line: control characters as '?'.
std::string printable(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        // As unsigned, bytes of 0x80 and above are not negative, so UTF-8 text passes through
        // unchanged.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

cAnimationStall* cAnimationStall::instance() {
    if (!s_instance) s_instance = new cAnimationStall();
    return s_instance;
}

void cAnimationStall::Release() {
    cAnimationStall* stall = s_instance;
    // Cleared before the teardown, so a call to instance() from within it would make a new object
    // instead of returning the one going away.
    s_instance = nullptr;
    if (!stall) return;
    // The destructor does not unload sheets, so this has to happen before the reference is given
    // up.
    stall->removeAnimCashe();
    stall->release();
}

cAnimationStall::~cAnimationStall() {
    // The comparison leaves the pointer alone when it is already null or belongs to a newer
    // instance.
    if (s_instance == this) s_instance = nullptr;
}

// A plain file name, and no ".." anywhere in it.
bool cAnimationStall::isPlainAssetName(const std::string& name) {
    return TdFileUtil::isPlainFileName(name) && name.find("..") == std::string::npos;
}

bool cAnimationStall::loadSheet(const std::string& base) {
    // Checked before the name is joined into a path; the refused name is logged through printable,
    // so it cannot break the log line.
    if (!isPlainAssetName(base)) {
        log("cAnimationStall: refused sheet name \"%s\"", printable(base).c_str());
        return false;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist");
    // The plist is requested on every call, but a sheet is recorded once, so removeAnimCashe
    // unloads it once.
    if (std::find(m_sheets.begin(), m_sheets.end(), base) == m_sheets.end()) m_sheets.push_back(base);
    return true;
}

// The pattern must take a string and then an int, in that order, because both go straight to
// snprintf. With "%s_%d.png", "smog" and first 1, the lookups run smog_1.png, smog_2.png, up to
// the first name the cache lacks; a gap in the numbering therefore ends the animation early.
Animation* cAnimationStall::buildFrames(const char* pattern, const std::string& stem, int first, float delay) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> collected;
    // The cache holds finitely many frames, so the first missing name ends it.
    for (int n = first;; ++n) {
        char name[kFrameNameBuffer];
        const int length = std::snprintf(name, sizeof(name), pattern, stem.c_str(), n);
        // A name that does not fit ends the search, since its truncated form could match some
        // other frame.
        if (length < 0 || static_cast<size_t>(length) >= sizeof(name)) break;
        SpriteFrame* frame = frames->getSpriteFrameByName(name);
        if (!frame) break;
        collected.push_back(frame);
    }
    return Animation::createWithSpriteFrames(collected, delay);
}

Animation* cAnimationStall::createAnimate(const char* name) {
    if (!name) return nullptr;
    const auto stored = m_animations.find(name);
    if (stored != m_animations.end()) return stored->second.get();
    Animation* animation = initAnimation(name);
    if (!animation) return nullptr;
    // The map's RefPtr holds the autoreleased animation, so it outlives the current pass of the
    // autorelease pool.
    m_animations[name] = animation;
    return animation;
}

Animation* cAnimationStall::initAnimation(const char* name) {
    if (!name) return nullptr;
    const std::string wanted = name;
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    for (const TableEntry& entry : kTable) {
        if (wanted != entry.name) continue;
        if (entry.prefix) return createAnimationByName123(entry.sheet, entry.delay, entry.name, entry.prefix);
        return createAnimationByName(entry.sheet, entry.delay, entry.name);
    }
    return nullptr;
}

Animation* cAnimationStall::createAnimationByName(const char* base, float delay, const char*) {
    if (!base || !loadSheet(base)) return nullptr;
    return buildFrames("%s_%d.png", base, 1, delay);
}

Animation* cAnimationStall::createAnimationByName123(const char* base, float delay, const char*, const char* prefix) {
    if (!base || !prefix || !loadSheet(base)) return nullptr;
    return buildFrames("%s%d.png", prefix, 1, delay);
}

// For the texture "orc", the walk down is stored as "orc_RunDown" and built from
// orc_Run_Down_0.png onwards. The second underscore is in the frame names only, and numbering
// starts at 0 here, unlike the table animations and tower attacks.
void cAnimationStall::createAnimationByEnemy(const char* texture, float delay) {
    if (!texture || !loadSheet(texture)) return;
    for (const char* direction : kDirections) {
        const std::string stored = std::string(texture) + "_Run" + direction;
        // A walk already stored stays the same object, so repeating the call does not replace
        // animations handed out earlier.
        if (m_animations.count(stored)) continue;
        const std::string stem = std::string(texture) + "_Run_" + direction;
        m_animations[stored] = buildFrames("%s_%d.png", stem, 0, delay);
    }
}

Animation* cAnimationStall::createAnimationByTower(const char* base, float, int) {
    if (!base) return nullptr;
    const std::string stored = std::string("anim_") + base;
    // Looked up before loadSheet, so a repeated request does not touch the sheet. The "anim_"
    // prefix keeps an attack apart from a table entry with the same base name.
    const auto found = m_animations.find(stored);
    if (found != m_animations.end()) return found->second.get();
    if (!loadSheet(base)) return nullptr;
    Animation* animation = buildFrames("%s_Attack_%d.png", base, 1, 0.1f);
    log("animName :: [%s]", stored.c_str());
    m_animations[stored] = animation;
    return animation;
}

void cAnimationStall::addCacheSkill() {}

void cAnimationStall::removeAnimCashe() {
    // Only the catalogue's own reference goes: an action still playing an
    // animation keeps it alive.
    m_animations.clear();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    for (const std::string& base : m_sheets) {
        frames->removeSpriteFramesFromFile(base + ".plist");
        // The picture is dropped under the plist's base name, so "smog.plist" goes together with
        // "smog.png".
        textures->removeTextureForKey(base + ".png");
    }
    // Emptied so that the next loadSheet records its sheet again.
    m_sheets.clear();
    log("[][");
}
