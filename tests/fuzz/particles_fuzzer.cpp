// Particle files ("*.plist" with their emitter values and an optional
// embedded, gzipped picture), run for a few frames as a battle effect is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/ParticleSystemQuad.h"
#include "engine/resources/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzsupport::assetDir() + "effect.plist";
    if (!fuzzsupport::writeFile(path, data, size)) return 0;
    if (engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create("effect.plist")) {
        for (int frame = 0; frame < 8; ++frame) particles->update(1.0f / 60.0f);
        particles->getParticleCount();
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    fuzzsupport::endOfInput();
    return 0;
}
