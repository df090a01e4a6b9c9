// Sprite sheets: the input is "sheet.plist" in the asset folder, beside a
// picture "sheet.png"; other pictures it names get the placeholder texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/PlistReader.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A PNG header is all a headless texture reads: 64 x 32 pixels.
const uint8_t kSheetPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                             0,    0,   64,  0,   0,    0,    32,   8,    6, 0, 0, 0,  0xa2, 0x9d, 0x7e, 0x84};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    // The picture is written once, since each input replaces only sheet.plist.
    fuzzsupport::writeFile(fuzzsupport::assetDir() + "sheet.png", kSheetPng, sizeof kSheetPng);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    // Other pictures come out as 16 x 16, smaller than the 64 x 32 of sheet.png, so frames are
    // also tried against a different texture size.
    textures->setPlaceholderSize(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzsupport::assetDir() + "sheet.plist";
    // Without this stop, a failed write could leave an earlier input's sheet on disk and the run
    // would test the wrong bytes.
    if (!fuzzsupport::writeFile(path, data, size)) return 0;

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    frames->addSpriteFramesWithFile("sheet.plist");
    frames->addSpriteFramesWithFile("sheet.plist");  // loaded once

    // The file is read a second time, apart from the cache, to learn the frame names. A name may
    // have no cached frame, so each lookup is tested for null.
    const engine::ValueMap sheet = engine::PlistReader::dictionaryFromFile("sheet.plist");
    for (const auto& entry : engine::valueForKey(sheet, "frames").asValueMap()) {
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(entry.first)) {
            frame->getRectInPixels();
            frame->getOffsetInPixels();
            frame->getOriginalSizeInPixels();
        }
    }
    // Removal by file goes first, while there are still frames for it to find; the general removal
    // then takes the rest. Since a sheet is loaded once per name, frames left behind could keep
    // the next input's sheet.plist from being read.
    frames->removeSpriteFramesFromFile("sheet.plist");
    frames->removeSpriteFrames();
    textures->removeAllTextures();
    textures->clearMissingLog();
    fuzzsupport::endOfInput();
    return 0;
}
