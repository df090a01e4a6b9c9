#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/Value.h"
#include "engine/scene/Node.h"

namespace engine {

// A particle emitter driven by the scheduler. Headless: particles are kept as
// data (position relative to the system, colour, size, time to live), nothing
// is drawn. Read from a particle plist: the emitter's position is the file's
// source position, the emission rate is the particle count over the life
// span, a duration of -1 emits for ever. Random values come from
// engine::Random.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;
    static constexpr float kStartSizeEqualToEndSize = -1.0f;
    static constexpr float kStartRadiusEqualToEndRadius = -1.0f;
    // Largest "maxParticles" a particle file gets; more is cut to it.
    static constexpr unsigned int kMaxParticlesFromFile = 65536;

    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free, Relative, Grouped };

    struct Color4F {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    };

    struct Particle {
        Point position;
        Point direction;  // gravity mode: velocity in points per second
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        float angle = 0.0f;             // radius mode, radians
        float degreesPerSecond = 0.0f;  // radius mode, radians per second
        float radius = 0.0f;
        float deltaRadius = 0.0f;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
    };

    // Null when the plist cannot be read (logged).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int totalParticles);

    virtual bool initWithFile(const std::string& plistFile);
    // folder: where the file's texture name is looked up (may be empty).
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& folder);
    virtual bool initWithTotalParticles(unsigned int totalParticles);

    std::string getClassName() const override { return "ParticleSystem"; }
    std::string describeExtra() const override { return m_plistFile; }

    void update(float dt) override;

    // Emission stops; living particles live on.
    void stopSystem();
    // Starts emitting again from the beginning; living particles die at the next update.
    void resetSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= m_totalParticles; }

    // Removes itself from its parent once it is no longer active and no particle is left.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    unsigned int getParticleCount() const { return static_cast<unsigned int>(m_particles.size()); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    unsigned int getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(unsigned int total);
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float getElapsed() const { return m_elapsed; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }

    float getLife() const { return m_life; }
    void setLife(float life) { m_life = life; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getAngle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getAngleVar() const { return m_angleVar; }
    void setAngleVar(float v) { m_angleVar = v; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeedVar() const { return m_speedVar; }
    void setSpeedVar(float v) { m_speedVar = v; }
    const Point& getGravity() const { return m_gravity; }
    void setGravity(const Point& gravity) { m_gravity = gravity; }
    const Point& getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(const Point& p) { m_sourcePosition = p; }
    const Point& getPosVar() const { return m_posVar; }
    void setPosVar(const Point& v) { m_posVar = v; }
    float getStartSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float getEndSize() const { return m_endSize; }
    void setEndSize(float size) { m_endSize = size; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    EmitterMode getEmitterMode() const { return m_emitterMode; }
    void setEmitterMode(EmitterMode mode) { m_emitterMode = mode; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }
    int getBlendFuncSource() const { return m_blendSource; }
    int getBlendFuncDestination() const { return m_blendDestination; }

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }

protected:
    ParticleSystem() = default;

    void addParticle();
    void initParticle(Particle& particle);
    // Takes itself out of its parent; it lives until the end of the frame.
    void finish();

    std::string m_plistFile;
    std::vector<Particle> m_particles;
    unsigned int m_totalParticles = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    float m_duration = kDurationInfinity;
    float m_elapsed = 0.0f;
    float m_emissionRate = 0.0f;
    float m_emitCounter = 0.0f;

    EmitterMode m_emitterMode = EmitterMode::Gravity;
    PositionType m_positionType = PositionType::Free;
    Point m_sourcePosition;
    Point m_posVar;
    float m_life = 0.0f, m_lifeVar = 0.0f;
    float m_angle = 0.0f, m_angleVar = 0.0f;
    float m_startSize = 0.0f, m_startSizeVar = 0.0f;
    float m_endSize = 0.0f, m_endSizeVar = 0.0f;
    float m_startSpin = 0.0f, m_startSpinVar = 0.0f;
    float m_endSpin = 0.0f, m_endSpinVar = 0.0f;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    // Gravity mode
    Point m_gravity;
    float m_speed = 0.0f, m_speedVar = 0.0f;
    float m_radialAccel = 0.0f, m_radialAccelVar = 0.0f;
    float m_tangentialAccel = 0.0f, m_tangentialAccelVar = 0.0f;
    // Radius mode
    float m_startRadius = 0.0f, m_startRadiusVar = 0.0f;
    float m_endRadius = 0.0f, m_endRadiusVar = 0.0f;
    float m_rotatePerSecond = 0.0f, m_rotatePerSecondVar = 0.0f;

    int m_blendSource = 1;
    int m_blendDestination = 0x0303;
    RefPtr<Texture2D> m_texture;
};

}  // namespace engine
