/*
 * Keeps the scene graph: each node owns its children through retain and release, while the pointer
 * back to the parent is not retained. Entering and leaving spread from a node to its children, and
 * the running flag decides whether newly added actions and selectors start paused. Z-order changes
 * only mark the child list as dirty; visit() sorts it before walking down. Transforms are computed
 * on demand from position, anchor, scale and rotation, and chained through the parents for world
 * space. Actions and timers are held by the director's managers under the node's pointer, so the
 * destructor has to withdraw them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"

namespace engine {
namespace {

// Ties equal z-orders to the order children were added or reordered in.
unsigned int g_orderOfArrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Children to call into while the callee may change the list: each is kept
// alive until the walk is over.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

// The result is autoreleased: a caller that wants to keep it has to retain it or add it to a
// parent.
Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

Node::~Node() {
    // Both managers refer to this node by address, so their entries must go before the memory
    // does.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    if (m_userObject) m_userObject->release();
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node, so its parent pointer is cleared before
        // the release.
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

void Node::setZOrder(int z) {
    if (m_parent) {
        // Going through the parent also gives the node a new arrival number, so it moves behind
        // its equals even when z is unchanged. Without a parent the value just waits for
        // addChild(child), which reads it.
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

void Node::setPosition(const Point& position) { m_position = position; }

void Node::setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }

// For a content size of 200 x 100 and an anchor of (0.5, 1) this gives (100, 100). Scale is not
// included.
Point Node::getAnchorPointInPoints() const {
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setContentSize(const Size& size) { m_contentSize = size; }

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
}

void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }

void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }

void Node::setRotation(float degrees) { m_rotation = degrees; }

// Covers this node's own content after scale and rotation; children that reach beyond it are not
// counted.
Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect(Point(), m_contentSize)); }

uint8_t Node::getDisplayedOpacity() const {
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    // Recurses upwards for as long as parents cascade. The product is computed as int and rounded
    // down: 128 under a parent displayed at 128 gives 16384 / 255 = 64.
    return static_cast<uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!m_parent || !m_parent->m_cascadeColor) return m_color;
    const Color3B tint = m_parent->getDisplayedColor();
    // Each channel is scaled on its own and rounded down: 166 under a tint of 127 gives 21082 /
    // 255 = 82.
    return Color3B(static_cast<uint8_t>(m_color.r * tint.r / 255), static_cast<uint8_t>(m_color.g * tint.g / 255),
                   static_cast<uint8_t>(m_color.b * tint.b / 255));
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }

// The null test is needed here because the tag is read before the three-argument form can refuse
// the child.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node: addChild of a null child");
        return;
    }
    if (child->m_parent) {
        log("Node: addChild of a child that already has a parent");
        return;
    }
    if (child == this) {
        log("Node: addChild of a node to itself");
        return;
    }
    child->m_tag = tag;
    insertChild(child, zOrder);
    // Set before onEnter(), so the child can already reach its parent and world transform while it
    // enters.
    child->m_parent = this;
    // Under a parent that is not running the child waits, and the parent's own onEnter() enters it
    // later.
    if (m_running) child->onEnter();
}

// Takes the reference that detachChild(), removeAllChildrenWithCleanup() or the destructor gives
// back. It sets neither the parent nor the running state; addChild() does that after it.
void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_orderOfArrival;
    m_children.push_back(child);
    m_reorderChildDirty = true;
}

// Looks at direct children only. Searching for kInvalidTag finds the first child that was never
// given a tag.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node: removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = m_children[index];
    // Exit comes before cleanup, and both before the parent pointer is cleared, so the child's
    // handlers can still use getParent().
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit and cleanup may have changed the list.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    // Last, because this may destroy the child.
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any handler runs. A child that removes itself in onExit() is then
    // not found and so not released twice, and a child added by a handler lands in the new list
    // and stays.
    children.swap(m_children);
    for (Node* child : children) {
        if (child->m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    // A fresh number puts the child after its equals at the next sort: with arrivals 3, 4 and 5 at
    // the same z-order, reordering the first gives it a higher number and the order 4, 5, 3.
    child->m_orderOfArrival = ++g_orderOfArrival;
    child->m_zOrder = zOrder;
    m_reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!m_reorderChildDirty) return;
    // std::sort does not keep the order of equal elements; the arrival number breaks the ties
    // instead. As (z-order, arrival), the children (1, 5), (0, 7), (1, 3) become (0, 7), (1, 3),
    // (1, 5).
    std::sort(m_children.begin(), m_children.end(), [](const Node* l, const Node* r) {
        if (l->m_zOrder != r->m_zOrder) return l->m_zOrder < r->m_zOrder;
        return l->m_orderOfArrival < r->m_orderOfArrival;
    });
    m_reorderChildDirty = false;
}

void Node::visit() {
    // An invisible node ends the walk for its whole subtree, whose lists stay unsorted until it is
    // shown.
    if (!m_visible) return;
    sortAllChildren();
    for (Node* child : m_children) child->visit();
}

// --- life cycle

void Node::onEnter() {
    // Set before the children are walked: a child added by one of their handlers is missing from
    // the snapshot, but addChild() sees a running parent and enters it at once.
    m_running = true;
    resumeSchedulerAndActions();
    for (const RefPtr<Node>& child : snapshot(m_children)) {
        // An earlier sibling's handler may have removed this child, or entered it already, since
        // the snapshot was taken.
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added by one of their handlers is not entered.
    m_running = false;
    for (const RefPtr<Node>& child : snapshot(m_children)) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
}

// The call is virtual and reaches every level, whether or not the nodes are running. It leaves the
// tree itself as it is.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (const RefPtr<Node>& child : snapshot(m_children)) child->cleanup();
}

// --- transforms

AffineTransform Node::nodeToParentTransform() const {
    const Point anchor = getAnchorPointInPoints();
    Point origin = m_position;
    // Shifts the pivot by the anchor, so with no scale or rotation the anchor cancels out below
    // and the lower left corner sits at m_position.
    if (m_ignoreAnchorPointForPosition) origin += anchor;

    // Scale, then turn clockwise, about the anchor; the anchor lands on origin.
    const float radians = degreesToRadians(m_rotation);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    // Chosen so that the anchor maps to origin. Size 100 x 50, anchor (0.5, 0.5), position (200,
    // 100) and 90 degrees give a = 0, b = -1, c = 1, d = 0, so tx = 200 - 25 = 175 and ty = 100 +
    // 50 = 150; the anchor (50, 25) then lands on (200, 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Order matters: the node's own transform applies first, then each parent's, going outwards.
    // Nothing is cached, so the cost grows with the depth of the tree.
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().invert(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(const Point& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // The anchor is subtracted after the conversion, in unscaled node units; a world point lying
    // on the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// --- user data

void Node::setUserObject(Ref* object) {
    // The new object is retained first, so setting the same object again cannot destroy it in
    // between.
    if (object) object->retain();
    if (m_userObject) m_userObject->release();
    m_userObject = object;
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction of a null action");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and resumeSchedulerAndActions() in
    // onEnter() starts it.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, const_cast<Node*>(this)); }

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

unsigned int Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- selectors

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

// A repeat count of 0 means the one call after the delay and no more.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { scheduler()->unscheduleSelector(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(selector, const_cast<Node*>(this));
}

void Node::schedule(const Scheduler::Callback& callback, const std::string& key, float interval, unsigned int repeat,
                    float delay) {
    scheduler()->schedule(callback, this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, const std::string& key, float delay) {
    schedule(callback, key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Node::update is virtual, so a subclass only has to override it; the base version does
    // nothing.
    scheduler()->scheduleUpdateForTarget(this, schedule_selector(Node::update), priority, !m_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdateForTarget(this); }

void Node::unscheduleAllSelectors() {
    // Keeps the paused state: a node that is not running stays paused.
    Scheduler* s = scheduler();
    const bool paused = s->isTargetPaused(this);
    s->unscheduleAllForTarget(this);
    if (paused) s->pauseTarget(this);
}

void Node::update(float /*dt*/) {}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

}  // namespace engine
