#pragma once

#include <string>

#include "engine/resources/ParticleSystem.h"

namespace engine {

// The particle system kind that screens create from a particle plist.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null when the plist cannot be read (logged).
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(unsigned int totalParticles);

    std::string getClassName() const override { return "ParticleSystemQuad"; }

protected:
    ParticleSystemQuad() = default;
};

}  // namespace engine
