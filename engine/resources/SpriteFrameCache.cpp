#include "engine/resources/SpriteFrameCache.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet) {
    if (!frame || name.empty()) return;
    frame->setName(name);
    m_frames[name] = frame;
    if (!sheet.empty()) m_sheets[sheet].insert(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    auto found = m_sheets.find(sheet);
    if (found == m_sheets.end()) return;
    for (const std::string& name : found->second) m_frames.erase(name);
    m_sheets.erase(found);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_sheets.clear();
}

}  // namespace engine
