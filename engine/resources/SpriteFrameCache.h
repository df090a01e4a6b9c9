#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

// Sprite frames by name, filled from sprite sheets.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // sheet: the plist the frame came from, empty for a loose frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet = std::string());
    // Null when no sheet gave a frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet added.
    void removeSpriteFramesFromFile(const std::string& sheet);
    bool isSheetLoaded(const std::string& sheet) const { return m_sheets.count(sheet) != 0; }
    void removeSpriteFrames();
    size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_sheets;  // sheet -> frame names
};

}  // namespace engine
