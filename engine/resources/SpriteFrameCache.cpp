/*
 * Fills a name-to-frame table from sprite sheets and keeps, for each sheet, the set of names it
 * brought. The file-loading calls meet in loadSheet, which reads the plist, settles the texture
 * and passes both to addSpriteFramesWithDictionary, where the frames are decoded and stored. The
 * two tables have to change together: a name leaves its sheet's set when its frame is replaced or
 * removed, so that unloading a sheet takes away only frames that are still its own.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/GeometryStrings.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare "menu.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "ui.v2/menu" becomes
    // "ui.v2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// One frame's description in texture pixels, the common form that the sheet formats are brought to
// before a SpriteFrame is made.
struct FrameValues {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size sourceSize;
    std::vector<std::string> aliases;
};

// Fills out according to the sheet's format and returns false for a format it does not know.
// Formats 0 and 1 leave rotated false, and only format 3 brings aliases.
bool readFrame(const ValueMap& frame, int format, FrameValues& out) {
    switch (format) {
    case 0: {
        out.rect = Rect(valueForKey(frame, "x").asFloat(), valueForKey(frame, "y").asFloat(),
                        valueForKey(frame, "width").asFloat(), valueForKey(frame, "height").asFloat());
        out.offset = Point(valueForKey(frame, "offsetX").asFloat(), valueForKey(frame, "offsetY").asFloat());
        // The sign of the original size is dropped here, so negative values in the sheet still
        // give a usable size.
        out.sourceSize = Size(std::fabs(valueForKey(frame, "originalWidth").asFloat()),
                              std::fabs(valueForKey(frame, "originalHeight").asFloat()));
        return true;
    }
    case 1:
    case 2: {
        out.rect = RectFromString(valueForKey(frame, "frame").asString());
        out.rotated = format == 2 && valueForKey(frame, "rotated").asBool();
        out.offset = PointFromString(valueForKey(frame, "offset").asString());
        out.sourceSize = SizeFromString(valueForKey(frame, "sourceSize").asString());
        return true;
    }
    case 3: {
        const Size spriteSize = SizeFromString(valueForKey(frame, "spriteSize").asString());
        const Rect textureRect = RectFromString(valueForKey(frame, "textureRect").asString());
        // The position comes from textureRect but the size from spriteSize; the size written in
        // textureRect is not used.
        out.rect = Rect(textureRect.origin, spriteSize);
        out.rotated = valueForKey(frame, "textureRotated").asBool();
        out.offset = PointFromString(valueForKey(frame, "spriteOffset").asString());
        out.sourceSize = SizeFromString(valueForKey(frame, "spriteSourceSize").asString());
        for (const Value& alias : valueForKey(frame, "aliases").asValueVector()) {
            if (alias.getType() == Value::Type::String) out.aliases.push_back(alias.asString());
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

// Stores or replaces the frame under this name; a null frame or an empty name is ignored. Unlike
// sheet loading, which skips names already cached, this call overwrites.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet) {
    if (!frame || name.empty()) return;
    // Has to come before the insert below, or it would erase the name just added to the new
    // sheet's set.
    forgetName(name);
    frame->setName(name);
    m_frames[name] = frame;
    if (!sheet.empty()) m_sheets[sheet].insert(name);
}

void SpriteFrameCache::forgetName(const std::string& name) {
    // A replaced frame no longer belongs to the sheet that brought it.
    for (auto& sheet : m_sheets) sheet.second.erase(name);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { loadSheet(plist, std::string(), nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // An empty texture name means the plist's own name with ".png" here; the sheet's metadata is
    // not asked, unlike in the call without a texture name.
    loadSheet(plist, textureFile.empty() ? withPngExtension(plist) : textureFile, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("sprite frames: no texture for %s", plist.c_str());
        return;
    }
    loadSheet(plist, std::string(), texture);
}

// The picture is chosen in this order: the texture passed in, the file name passed in, the name in
// the metadata (relative to the plist's folder), and last the plist's name with ".png". An early
// return before the final call leaves the sheet unmarked, so a later call tries again.
void SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture) {
    if (plist.empty() || isSheetLoaded(plist)) return;
    // This local owns the data that dictionary refers to, so it has to live until the frames have
    // been added.
    const Value root = PlistReader::readFile(plist);
    if (root.isNull()) return;  // logged by the reader
    if (root.getType() != Value::Type::Map) {
        log("sprite frames: %s is not a sheet", plist.c_str());
        return;
    }
    const ValueMap& dictionary = root.asValueMap();
    if (valueForKey(dictionary, "frames").getType() != Value::Type::Map) {
        log("sprite frames: no frames in %s", plist.c_str());
        return;
    }

    RefPtr<Texture2D> sheetTexture = texture;
    if (!sheetTexture) {
        std::string file = textureFile;
        if (file.empty()) {
            const std::string named =
                valueForKey(valueForKey(dictionary, "metadata").asValueMap(), "textureFileName").asString();
            file = named.empty() ? withPngExtension(plist) : folderOf(plist) + named;
        }
        sheetTexture = TextureCache::getInstance()->addImage(file);
        if (!sheetTexture) {
            log("sprite frames: texture %s of %s not loaded", file.c_str(), plist.c_str());
            return;
        }
    }
    addSpriteFramesWithDictionary(dictionary, sheetTexture.get(), plist);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& sheet) {
    if (!texture) return false;
    const Value& frames = valueForKey(dictionary, "frames");
    if (frames.getType() != Value::Type::Map) {
        log("sprite frames: no frames in %s", sheet.c_str());
        return false;
    }
    const Value& metadata = valueForKey(dictionary, "metadata");
    // A sheet without metadata is read as format 0.
    const int format = metadata.isNull() ? 0 : valueForKey(metadata.asValueMap(), "format").asInt();
    // Checked before the sheet is marked as loaded, so an unsupported sheet leaves both tables
    // untouched.
    if (format < 0 || format > 3) {
        log("sprite frames: format %d of %s not supported", format, sheet.c_str());
        return false;
    }

    if (!sheet.empty()) m_sheets[sheet];  // loaded, even when it adds no frame
    for (const auto& entry : frames.asValueMap()) {
        const std::string& name = entry.first;
        // The skipped name is not entered in this sheet's set either, so removing this sheet later
        // leaves the earlier frame in place.
        if (m_frames.count(name)) continue;  // first sheet wins
        FrameValues values;
        // A bad entry costs only itself; the remaining frames are still added.
        if (entry.second.getType() != Value::Type::Map || !readFrame(entry.second.asValueMap(), format, values)) {
            log("sprite frames: bad frame %s in %s", name.c_str(), sheet.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithPixels(texture, values.rect, values.rotated, values.offset, values.sourceSize);
        addSpriteFrame(frame, name, sheet);
        for (const std::string& alias : values.aliases) {
            if (!alias.empty() && !m_frames.count(alias)) {
                // Written straight into the table instead of through addSpriteFrame, which would
                // rename the shared frame; getName() keeps giving the main name. The alias joins
                // the sheet's set, so it goes when the sheet is removed.
                m_frames[alias] = frame;
                if (!sheet.empty()) m_sheets[sheet].insert(alias);
            }
        }
    }
    return true;
}

// The names are read from the sheet's set, so the set is erased last. A name since taken over by
// another sheet has already left this set and keeps its frame.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    auto found = m_sheets.find(sheet);
    if (found == m_sheets.end()) return;
    for (const std::string& name : found->second) m_frames.erase(name);
    m_sheets.erase(found);
}

// The pointer is borrowed from the cache: a caller that holds it across one of the removal calls
// needs a reference of its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
    forgetName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means that this table entry is the only holder.
        if (it->second->getReferenceCount() == 1) {
            // Done before the erase because it->first is the key inside the entry, which the erase
            // destroys.
            forgetName(it->first);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second->getTexture() == texture) {
            forgetName(it->first);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
