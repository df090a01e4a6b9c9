#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;
class Touch;

// A window of `viewSize` onto a larger container that a finger drags.
//
// The container is the view's child, lower left corner at the content offset
// (its position): offsets run from minContainerOffset() (the far end shown)
// to maxContainerOffset() = (0, 0) (the near end: left, or bottom). When the
// container is smaller than the view the minimum offset wins, so the content
// hangs from the top edge.
//
// Touches: a targeted delegate at the layer's touch priority, swallowing when
// set (not by default). A touch that begins inside the view (on screen, the
// view and its parents visible) is claimed; once it has moved more than
// kDragThreshold points it drags the container along the scroll direction.
// With bounce on, a drag may pull the content up to a quarter of the view
// past its ends and it slides back within kBounceDuration on release; with
// bounce off it stops at the ends. There is no inertia after a release, and
// one finger at a time (a second finger is not claimed).
//
// Drawing is clipped to the view rectangle when clipping is on; headless, the
// clip is kept as data (getViewRect).
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static constexpr float kDragThreshold = 8.0f;
    static constexpr float kBounceDuration = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    // A 200 x 200 view.
    static ScrollView* create();

    ~ScrollView() override;

    bool init() override;
    // Null container: an empty node is made.
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    std::string getClassName() const override { return "ScrollView"; }
    std::string describeExtra() const override;

    void registerWithTouchDispatcher() override;
    // Re-registers when registered.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    // --- geometry
    // Also the view's content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    // Replaces the container (the old one is removed).
    void setContainer(Node* container);
    Size getContainerSize() const;

    virtual void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    // Without bounce the offset is clamped to the bounds; with bounce it is
    // taken as it is. Animated: slides there in kBounceDuration.
    void setContentOffset(const Point& offset, bool animated = false);
    // Slides there in `duration` seconds.
    void setContentOffsetInDuration(const Point& offset, float duration);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    // The offset brought inside the bounds.
    Point clampOffset(const Point& offset) const;

    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }

    // Zoom is the container's scale, kept within the limits.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }

    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    // The view rectangle in world space: what the clip lets through.
    Rect getViewRect() const;
    // Whether the node's bounding box (in world space) meets the view.
    bool isNodeVisible(const Node* node) const;

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isScrolling() const { return m_scrolling; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

protected:
    ScrollView();

    // After the container moved or was resized; tells the delegate.
    virtual void onScroll();
    // Sets the container's position, then onScroll.
    void moveContainerTo(const Point& offset);
    // Back inside the bounds (sliding when bounce is on).
    void relocateContainer(bool animated);
    // Point along the scroll direction only.
    Point restrictToDirection(const Point& delta) const;
    // Whether the view and every parent are visible.
    bool isShownOnScreen() const;
    // Forgets the tracked touch.
    void endTouchTracking();

    Node* m_container = nullptr;
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    ScrollViewDelegate* m_delegate = nullptr;

private:
    void stopSliding();
    void slideStep(float dt);

    bool m_swallowsTouches = false;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    float m_minScale = 0.5f;
    float m_maxScale = 2.0f;

    // The one tracked touch.
    int m_touchId = -1;
    Point m_touchStart;  // in the view's space
    Point m_offsetAtStart;
    bool m_touchMoved = false;
    bool m_dragging = false;

    // Sliding to an offset.
    bool m_scrolling = false;
    Point m_slideFrom;
    Point m_slideTo;
    float m_slideDuration = 0.0f;
    float m_slideElapsed = 0.0f;
};

}  // namespace engine
