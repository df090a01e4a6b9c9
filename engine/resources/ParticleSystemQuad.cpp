/*
 * Builds the system in two steps, construction then init, and returns it autoreleased, so a caller
 * that keeps it must hold a reference; when init fails, the object is deleted and null returned.
 */
#include "engine/resources/ParticleSystemQuad.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    ParticleSystemQuad* system = new ParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int totalParticles) {
    ParticleSystemQuad* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(totalParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace engine
