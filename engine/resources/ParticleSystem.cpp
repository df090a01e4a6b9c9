/*
 * Runs a particle emitter: settings come from a property list or from code, and update creates,
 * moves and removes the particles. A file goes through initWithFile, initWithDictionary and
 * initWithTotalParticles, the last of which resets the state and schedules update. After that each
 * update first emits, then ages and moves the live particles, and at the end may take the node out
 * of its parent. Most settings are a base value with a variance, which initParticle resolves once
 * for each new particle.
 */
#include "engine/resources/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/Base64.h"
#include "engine/resources/Inflate.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Stretches a number between 0 and 1 to the range from -1 to 1, so 0.5 becomes 0. Multiplied by a
// variance it gives an offset to either side of the base value.
float randomMinus1To1() { return static_cast<float>(Random::nextDouble() * 2.0 - 1.0); }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The fallback stands in for a null value; a key that is present with the value 0 gives 0.
float number(const ValueMap& d, const char* key, float fallback = 0.0f) {
    const Value& v = valueForKey(d, key);
    return v.isNull() ? fallback : v.asFloat();
}

// Joins the prefix with each channel name, so "startColor" reads "startColorRed" and so on. A
// missing channel is 0, which for alpha means fully transparent.
ParticleSystem::Color4F colour(const ValueMap& d, const char* prefix) {
    const std::string p(prefix);
    ParticleSystem::Color4F c;
    c.r = number(d, (p + "Red").c_str());
    c.g = number(d, (p + "Green").c_str());
    c.b = number(d, (p + "Blue").c_str());
    c.a = number(d, (p + "Alpha").c_str());
    return c;
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/". A
// path without a slash gives an empty text.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int totalParticles) {
    ParticleSystem* system = new ParticleSystem();
    if (system->initWithTotalParticles(totalParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const Value root = PlistReader::readFile(plistFile);
    if (root.isNull()) return false;  // logged by the reader
    if (root.getType() != Value::Type::Map) {
        log("particles: %s is not a particle file", plistFile.c_str());
        return false;
    }
    // Stored before the dictionary is read, because the messages logged there name the file.
    m_plistFile = plistFile;
    return initWithDictionary(root.asValueMap(), folderOf(plistFile));
}

// Starts from an empty, active system. Settings such as speed or colour are not touched here;
// initWithDictionary fills them in afterwards.
bool ParticleSystem::initWithTotalParticles(unsigned int totalParticles) {
    if (!Node::init()) return false;
    m_totalParticles = totalParticles;
    m_particles.clear();
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    setAnchorPoint(Point(0.5f, 0.5f));
    scheduleUpdateWithPriority(1);
    return true;
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& folder) {
    float maxParticles = number(d, "maxParticles");
    // Written as a negated comparison so that NaN is refused too. With the upper bound it also
    // keeps the later conversion to unsigned int within range.
    if (!(maxParticles >= 0.0f) || maxParticles > 4.0e9f) {
        log("particles: bad particle count in %s", m_plistFile.c_str());
        return false;
    }
    // Every live particle is kept in memory, and a high emission rate fills
    // the whole count in one frame.
    if (maxParticles > float(kMaxParticlesFromFile)) {
        log("particles: %s asks for %.0f particles, kept to %u", m_plistFile.c_str(), double(maxParticles),
            kMaxParticlesFromFile);
        maxParticles = float(kMaxParticlesFromFile);
    }
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles))) return false;

    m_angle = number(d, "angle");
    m_angleVar = number(d, "angleVariance");
    // A file without a duration emits until it is stopped from outside.
    m_duration = number(d, "duration", kDurationInfinity);
    m_blendSource =
        valueForKey(d, "blendFuncSource").isNull() ? m_blendSource : valueForKey(d, "blendFuncSource").asInt();
    m_blendDestination = valueForKey(d, "blendFuncDestination").isNull()
                             ? m_blendDestination
                             : valueForKey(d, "blendFuncDestination").asInt();
    m_startColor = colour(d, "startColor");
    m_startColorVar = colour(d, "startColorVariance");
    m_endColor = colour(d, "finishColor");
    m_endColorVar = colour(d, "finishColorVariance");
    m_startSize = number(d, "startParticleSize");
    m_startSizeVar = number(d, "startParticleSizeVariance");
    m_endSize = number(d, "finishParticleSize");
    m_endSizeVar = number(d, "finishParticleSizeVariance");
    // The source position in the file places the node itself. initParticle scatters new particles
    // around m_sourcePosition, which is a separate field that is not set here.
    setPosition(Point(number(d, "sourcePositionx"), number(d, "sourcePositiony")));
    m_posVar = Point(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    m_startSpin = number(d, "rotationStart");
    m_startSpinVar = number(d, "rotationStartVariance");
    m_endSpin = number(d, "rotationEnd");
    m_endSpinVar = number(d, "rotationEndVariance");

    // Exactly 1 selects radius mode; any other number or a missing key means gravity mode. The
    // settings of both modes are read regardless.
    m_emitterMode = number(d, "emitterType") == 1.0f ? EmitterMode::Radius : EmitterMode::Gravity;
    m_gravity = Point(number(d, "gravityx"), number(d, "gravityy"));
    m_speed = number(d, "speed");
    m_speedVar = number(d, "speedVariance");
    m_radialAccel = number(d, "radialAcceleration");
    m_radialAccelVar = number(d, "radialAccelVariance");
    m_tangentialAccel = number(d, "tangentialAcceleration");
    m_tangentialAccelVar = number(d, "tangentialAccelVariance");
    // The file's maximum is where a particle starts and its minimum where it ends, so with the
    // usual values particles spiral inwards.
    m_startRadius = number(d, "maxRadius");
    m_startRadiusVar = number(d, "maxRadiusVariance");
    m_endRadius = number(d, "minRadius");
    m_endRadiusVar = number(d, "minRadiusVariance");
    m_rotatePerSecond = number(d, "rotatePerSecond");
    m_rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    m_life = number(d, "particleLifespan");
    m_lifeVar = number(d, "particleLifespanVariance");
    const Value& rate = valueForKey(d, "emissionRate");
    if (!rate.isNull()) {
        m_emissionRate = rate.asFloat();
    } else {
        // Without a rate in the file, emission is set to about fill the system over one lifespan:
        // 100 particles living 2 seconds give 50 per second. A lifespan of zero gives rate 0, and
        // update then emits nothing.
        m_emissionRate = m_life > 0.0f ? float(m_totalParticles) / m_life : 0.0f;
    }

    // The picture: the named file when it is there, else the picture embedded in the plist.
    const std::string textureName = valueForKey(d, "textureFileName").asString();
    if (!textureName.empty()) {
        // A name that starts with a slash is taken as it is; any other is relative to the folder
        // of the property list. The same path is used for the cache lookup, the file check and the
        // embedded picture.
        const std::string path = textureName[0] == '/' ? textureName : folder + textureName;
        TextureCache* cache = TextureCache::getInstance();
        Texture2D* texture = cache->textureForKey(path);
        // The file check comes first so that a missing file leads on to the embedded picture
        // without a load being tried.
        if (!texture && FileUtils::getInstance()->isFileExist(path)) texture = cache->addImage(path);
        if (!texture) {
            const std::string embedded = valueForKey(d, "textureImageData").asString();
            std::vector<uint8_t> bytes;
            if (!embedded.empty() && base64Decode(embedded, bytes)) {
                std::vector<uint8_t> inflated;
                // The embedded bytes may be compressed or a plain picture file. If they do not
                // unpack, they are left unchanged and passed on as they are.
                if (inflateBytes(bytes.data(), bytes.size(), inflated)) bytes.swap(inflated);
                texture = cache->addImageWithData(path, bytes.data(), bytes.size());
            }
        }
        m_texture = texture;
    }
    // A missing texture is logged but does not fail the setup, so the particles still run.
    if (!m_texture) log("particles: no texture for %s", m_plistFile.c_str());
    return true;
}

// Lowering the limit drops the surplus particles at the end of the list at once; raising it just
// makes room for later ones.
void ParticleSystem::setTotalParticles(unsigned int total) {
    m_totalParticles = total;
    if (m_particles.size() > total) m_particles.resize(total);
}

// Ends emission but leaves the live particles alone; update goes on moving them until they run
// out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    // Particles are marked as expired here and removed by the next update, not on the spot.
    for (Particle& particle : m_particles) particle.timeToLive = 0.0f;
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    m_particles.emplace_back();
    initParticle(m_particles.back());
}

// Draws the values of one particle as base plus or minus variance: a lifespan of 2 with variance
// 0.5 falls between 1.5 and 2.5. The changes over time are stored per second, so update can simply
// multiply them by the frame time.
void ParticleSystem::initParticle(Particle& p) {
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * randomMinus1To1());
    p.position =
        Point(m_sourcePosition.x + m_posVar.x * randomMinus1To1(), m_sourcePosition.y + m_posVar.y * randomMinus1To1());

    Color4F start;
    start.r = clamp01(m_startColor.r + m_startColorVar.r * randomMinus1To1());
    start.g = clamp01(m_startColor.g + m_startColorVar.g * randomMinus1To1());
    start.b = clamp01(m_startColor.b + m_startColorVar.b * randomMinus1To1());
    start.a = clamp01(m_startColor.a + m_startColorVar.a * randomMinus1To1());
    Color4F end;
    end.r = clamp01(m_endColor.r + m_endColorVar.r * randomMinus1To1());
    end.g = clamp01(m_endColor.g + m_endColorVar.g * randomMinus1To1());
    end.b = clamp01(m_endColor.b + m_endColorVar.b * randomMinus1To1());
    end.a = clamp01(m_endColor.a + m_endColorVar.a * randomMinus1To1());
    p.color = start;
    // A lifespan of zero would divide by zero below, so 1 stands in for it. Such a particle is
    // removed the next time update reaches it.
    const float ttl = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor.r = (end.r - start.r) / ttl;
    p.deltaColor.g = (end.g - start.g) / ttl;
    p.deltaColor.b = (end.b - start.b) / ttl;
    // Going from alpha 1 to 0 over 2 seconds gives -0.5 per second. Since start and end are
    // clamped and the particle is gone once its time is up, the colour stays between the two apart
    // from rounding.
    p.deltaColor.a = (end.a - start.a) / ttl;

    const float startSize = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
    p.size = startSize;
    // A special value for the end size means the particle keeps its start size. It must be tested
    // before the variance is added, which would hide it.
    if (m_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / ttl;
    }

    const float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    const float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    const float direction = degreesToRadians(m_angle + m_angleVar * randomMinus1To1());
    if (m_emitterMode == EmitterMode::Gravity) {
        const float speed = m_speed + m_speedVar * randomMinus1To1();
        // Angle 0 points along positive x and 90 degrees along positive y; the length of the
        // vector is the speed.
        p.direction = Point(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
    } else {
        const float startRadius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        const float endRadius = m_endRadius + m_endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // The test uses the configured end radius, not the randomised one, because adding the
        // variance could hide the special value.
        p.deltaRadius = m_endRadius == kStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) / ttl;
        p.angle = direction;
        // Despite its name the field holds radians per second after this conversion, which is what
        // update needs when it adds to the angle.
        p.degreesPerSecond = degreesToRadians(m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1());
    }
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.0f) {
        const float rate = 1.0f / m_emissionRate;
        // Time is not saved up while the system is full; otherwise a burst would follow as soon as
        // places became free.
        if (!isFull()) m_emitCounter += dt;
        // The remainder carries over to the next frame, so the rate holds whatever the frame time.
        // At 50 per second the interval is 0.02, and a frame of 0.05 emits two particles and keeps
        // 0.01.
        while (!isFull() && m_emitCounter > rate) {
            addParticle();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        // An endless system skips this test. After stopSystem the particles already alive are
        // still handled below in the same call.
        if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
    }

    size_t i = 0;
    while (i < m_particles.size()) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order among particles does not matter: the last takes the dead one's place.
            p = m_particles.back();
            m_particles.pop_back();
            // The index stays put, because the particle just moved into this place has not been
            // handled in this frame yet.
            continue;
        }
        if (m_emitterMode == EmitterMode::Gravity) {
            Point radial;
            // At the origin there is no outward direction and normalizing would divide by zero, so
            // radial keeps its default value.
            if (p.position.x != 0.0f || p.position.y != 0.0f) radial = p.position.normalized();
            // The outward direction turned by a quarter: position (3,4) gives radial (0.6,0.8) and
            // tangential (-0.8,0.6). It must be taken before radial is scaled on the next line, or
            // the radial acceleration would leak into it.
            Point tangential(-radial.y, radial.x);
            radial = radial * p.radialAccel;
            tangential = tangential * p.tangentialAccel;
            // The velocity is changed first and the position then moves with the new velocity;
            // swapping the two lines would change the paths.
            p.direction += (radial + tangential + m_gravity) * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Radius mode works the position out afresh from angle and radius, so the one drawn in
            // initParticle lasts until the first update. The minus signs put angle 0 on the
            // negative x side: radius 10 gives (-10,0).
            p.position = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Kept at zero or above, so rounding near the end of a shrinking particle cannot make its
        // size negative.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Kept as the last step, since finish can detach the node. It needs emission to have stopped
    // and the last particle to be gone, so the effect fades out fully first.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) finish();
}

// Stops further updates even when the node has no parent. With a parent, the retain before the
// removal is balanced by the autorelease after it, so the object outlives the calls still running
// on it.
void ParticleSystem::finish() {
    unscheduleUpdate();
    if (!m_parent) return;
    // Called from its own update: keep it alive until the frame is over.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

}  // namespace engine
