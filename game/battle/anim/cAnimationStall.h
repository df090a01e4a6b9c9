#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"

// The battle's frame animations by name, each built once from a sprite sheet
// and handed out as the same object on every later request. One per process.
class cAnimationStall : public engine::Animation {
public:
    static cAnimationStall* instance();
    // Empties the catalogue and deletes it.
    static void Release();

    // The animation stored under the name, else the entry of the fixed table
    // built and stored; null for any other name.
    engine::Animation* createAnimate(const char* name);
    // One entry of the fixed table, built anew (not stored); null for other names.
    engine::Animation* initAnimation(const char* name);

    // Frames "<base>_<n>.png" from n = 1 up to the first missing one, from the
    // sheet "<base>.plist". The result is autoreleased and not stored; `name`
    // has no effect. Null when base is no plain file name.
    engine::Animation* createAnimationByName(const char* base, float delay, const char* name);
    // The same with the frames "<prefix><n>.png".
    engine::Animation* createAnimationByName123(const char* base, float delay, const char* name, const char* prefix);
    // The four walks "<texture>_Run<Dir>" (Down, Left, Right, Up) from the frames
    // "<texture>_Run_<Dir>_<n>.png", n from 0, of the sheet "<texture>.plist".
    // A texture name that is no plain file name is logged and builds nothing.
    void createAnimationByEnemy(const char* texture, float delay);
    // The attack "anim_<base>" from the frames "<base>_Attack_<n>.png", 0.1 s
    // per frame (delay and level are not used); stored, and returned.
    engine::Animation* createAnimationByTower(const char* base, float delay, int level);
    void addCacheSkill();
    // Drops every stored animation and the sheets loaded for them.
    void removeAnimCashe();

    // Sheet base names loaded, in loading order.
    const std::vector<std::string>& getLoadedSheets() const { return m_sheets; }
    bool hasAnimation(const std::string& name) const { return m_animations.count(name) != 0; }

    // A name that may become a file name: not empty, no "/" or "\\", no "..", no
    // leading dot, no control characters. Names that come from the server
    // (enemy and hero textures) go through it.
    static bool isPlainAssetName(const std::string& name);

private:
    cAnimationStall() = default;
    ~cAnimationStall() override;

    // Loads "<base>.plist" and records base; false (logged) for a name that is
    // no plain file name.
    bool loadSheet(const std::string& base);
    engine::Animation* buildFrames(const char* pattern, const std::string& stem, int first, float delay);

    static cAnimationStall* s_instance;

    std::map<std::string, engine::RefPtr<engine::Animation>> m_animations;
    std::vector<std::string> m_sheets;
};
