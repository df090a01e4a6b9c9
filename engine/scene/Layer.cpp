/*
 * Ties a window-sized node's touch and key registrations to its time in the running tree. The
 * setters store the wish, and act on the dispatchers at once only while the layer runs; otherwise
 * onEnter() picks the stored values up. onExit() removes what is enabled but leaves the flags, so
 * a layer that enters again registers again.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/TouchDispatcher.h"

namespace engine {
namespace {

TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keypadDispatcher() { return Director::getInstance()->getKeypadDispatcher(); }

}  // namespace

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Layer::Layer() {
    // The position means the lower left corner, while scale and rotation still work about the
    // centre.
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Point(0.5f, 0.5f);
}

Layer::~Layer() = default;

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    // Before the children enter, so that children registering at the same
    // priority are asked before this layer.
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) keypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) touchDispatcher()->removeDelegate(this);
    if (m_keypadEnabled) keypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    if (m_touchMode == TouchMode::AllAtOnce) {
        touchDispatcher()->addStandardDelegate(this, m_touchPriority);
    } else {
        touchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // While the layer is not running the flag is enough. m_running turns true only inside
    // Node::onEnter(), so enabling touch earlier than that leaves a single registration to
    // onEnter().
    if (!m_running) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        touchDispatcher()->removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    if (m_touchEnabled && m_running) {
        // The old entry goes first, then the virtual registration runs again, so a subclass that
        // registers in its own way keeps doing so with the new priority.
        touchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    if (m_touchEnabled && m_running) {
        touchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled) {
        keypadDispatcher()->addDelegate(this);
    } else {
        keypadDispatcher()->removeDelegate(this);
    }
}

}  // namespace engine
