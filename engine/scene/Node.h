#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Selectors.h"
#include "engine/scene/Color.h"

namespace engine {

class Action;
class Touch;

// Element of the scene graph.
//
// Children are retained by their parent and kept in insertion order; they are
// sorted by z-order (equal z-orders keep the order they were added or
// reordered in) lazily, by sortAllChildren(), which visit() calls each frame.
//
// Running: a node runs between onEnter() and onExit(). Adding a node to a
// running parent enters it; removing it exits it. onEnter marks the node
// running and resumes its selectors and actions before entering its children;
// onExit pauses them before leaving its children. Selectors and actions of a
// node that is not running wait. A node that belongs to no scene can be made
// to run by calling onEnter() on it directly.
//
// Coordinates: y up, in points; rotation in degrees clockwise about the
// anchor point; the position is where the anchor point sits in the parent,
// or the lower left corner when the anchor is ignored for position.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // Tree dump of the host: the node kind and a short description of its
    // content (texture, frame, text) that node kinds add.
    virtual std::string getClassName() const { return "Node"; }
    virtual std::string describeExtra() const { return std::string(); }

    // --- tag and z-order
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Same as reorderChild on the parent when there is one.
    void setZOrder(int z);

    // --- geometry
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }

    // Normalised: (0, 0) lower left, (1, 1) upper right of the content.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;
    void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    // setScale sets both; getScale is meaningful when they are equal.
    virtual void setScale(float scale);
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float scaleX);
    float getScaleX() const { return m_scaleX; }
    virtual void setScaleY(float scaleY);
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- look
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the parent's displayed opacity when the parent
    // cascades, else the own opacity.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    // Own colour tinted by the parent's displayed colour when it cascades.
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- tree
    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }

    // A child that already has a parent is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // First child with the tag in child order, or null.
    Node* getChildByTag(int tag) const;

    // cleanup: also stop the actions and selectors of the child and its
    // descendants (what removal normally wants).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // New z-order; the child moves behind the other children of that z-order.
    virtual void reorderChild(Node* child, int zOrder);
    // Stable sort by z-order; does nothing when nothing changed.
    virtual void sortAllChildren();
    // Sorts the children of every visible node of the subtree (no drawing).
    virtual void visit();

    // --- life cycle
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and selectors of this node and its descendants.
    virtual void cleanup();

    // --- transforms
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    // Up to the root of the tree (the scene).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- user data
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    Ref* getUserObject() const { return m_userObject; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);

    // --- actions (through the director's action manager)
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    void stopAllActions();
    unsigned int numberOfRunningActions() const;

    // --- selectors (through the director's scheduler; rules there)
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Function forms, named by key on this node.
    void schedule(const Scheduler::Callback& callback, const std::string& key, float interval = 0.0f,
                  unsigned int repeat = Scheduler::kRepeatForever, float delay = 0.0f);
    void scheduleOnce(const Scheduler::Callback& callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    // update(dt) every frame; lower priorities run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Timers and update.
    void unscheduleAllSelectors();
    virtual void update(float dt);

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node();

    // Detaches a child at index: exit, clean-up, parent cleared, released.
    void detachChild(size_t index, bool cleanup);
    void insertChild(Node* child, int zOrder);

    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    unsigned int m_orderOfArrival = 0;

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;
    bool m_cascadeColor = false;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_reorderChildDirty = false;
    bool m_running = false;

    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
};

}  // namespace engine
