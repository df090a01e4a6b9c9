#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Value.h"

namespace engine {

// Sprite frames by name, filled from sprite sheets.
//
// A sheet is a property list with a "frames" dictionary (frame name -> frame
// description) and a "metadata" dictionary whose "format" (0 to 3) tells how
// a frame is described and whose "textureFileName" names the picture, taken
// relative to the plist's folder; without it the plist's name with ".png" is
// used. Sheet values are texture pixels; frames get them in points (divided by
// the content scale), as a texture's content size is. A name that is already
// cached keeps its frame: the first sheet that brings a name wins.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet once; a sheet already loaded is left as it is. Nothing is
    // added (and the sheet does not count as loaded) when the plist or its
    // texture cannot be read; the reason is logged.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // A sheet already read into a dictionary; sheet names it for removal.
    bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& sheet);

    // sheet: the plist the frame came from, empty for a loose frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet = std::string());
    // Null when no sheet gave a frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet added.
    void removeSpriteFramesFromFile(const std::string& sheet);
    bool isSheetLoaded(const std::string& sheet) const { return m_sheets.count(sheet) != 0; }
    void removeSpriteFrames();
    // Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFramesFromTexture(Texture2D* texture);
    size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    void forgetName(const std::string& name);
    void loadSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture);
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_sheets;  // sheet -> frame names
};

}  // namespace engine
