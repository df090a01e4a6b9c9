/*
 * Scrolls a container node behind a view by changing the container's position, which is the
 * content offset. Drags, slides, zooming and direct calls all end in moveContainerTo, which sets
 * the position and tells the delegate. One touch at a time is followed from its beginning to its
 * end or cancellation, and the release brings the container back within its limits. Those limits
 * follow from the view size and the scaled container size, so they shift with the zoom.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {
namespace {

const char* const kSlideKey = "ScrollView.slide";

// Share of the view a bouncing drag may pull past an end.
constexpr float kOvershoot = 0.25f;

// When low is above high, low wins. A container of 150 in a view of 200 has the limits 50 and 0,
// and clampOffset then always gives 50.
float clampTo(float v, float low, float high) { return std::max(std::min(v, high), low); }

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView* ScrollView::create() { return create(Size(200.0f, 200.0f)); }

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

bool ScrollView::init() { return initWithViewSize(Size(200.0f, 200.0f)); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

std::string ScrollView::describeExtra() const {
    const Point offset = getContentOffset();
    char text[128];
    std::snprintf(text, sizeof text, "view %gx%g offset (%g, %g)", m_viewSize.width, m_viewSize.height, offset.x,
                  offset.y);
    return text;
}

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), m_swallowsTouches);
}

void ScrollView::setSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // The dispatcher is given the flag at registration, so a registered view has to leave and
    // register again for a change to count.
    if (dispatcher->isRegistered(this)) {
        dispatcher->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (container && container == m_container) return;
    // Refused before anything is touched, so the present container stays in place.
    if (container && container->getParent()) {
        log("ScrollView: the container already has a parent");
        return;
    }
    RefPtr<Node> next(container ? container : Node::create());
    if (m_container) removeChild(m_container, true);
    next->ignoreAnchorPointForPosition(false);
    // With the anchor in the lower left corner, the container's position is that corner in the
    // view, and scaling leaves the corner where it is.
    next->setAnchorPoint(Point(0.0f, 0.0f));
    addChild(next.get());
    m_container = next.get();
}

Size ScrollView::getContainerSize() const {
    if (!m_container) return Size();
    const Size& size = m_container->getContentSize();
    return Size(size.width * m_container->getScaleX(), size.height * m_container->getScaleY());
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    // Only a view that does not bounce clamps here; a bouncing one may be placed beyond its
    // limits.
    const Point target = m_bounceable ? offset : clampOffset(offset);
    if (animated) {
        setContentOffsetInDuration(target, kBounceDuration);
        return;
    }
    stopSliding();
    moveContainerTo(target);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    // Besides moving at once, this keeps a zero duration away from the division in slideStep.
    if (duration <= 0.0f) {
        stopSliding();
        moveContainerTo(offset);
        return;
    }
    m_scrolling = true;
    // Starts from the present offset, so a slide that takes over from a running one does not jump.
    m_slideFrom = getContentOffset();
    m_slideTo = offset;
    m_slideDuration = duration;
    m_slideElapsed = 0.0f;
    schedule([this](float dt) { slideStep(dt); }, kSlideKey);
}

Point ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Point(); }

Point ScrollView::minContainerOffset() const {
    const Size size = getContainerSize();
    // A view 200 wide with a container 500 wide gives -300, where the right edges of both meet.
    return Point(m_viewSize.width - size.width, m_viewSize.height - size.height);
}

Point ScrollView::maxContainerOffset() const { return Point(0.0f, 0.0f); }

Point ScrollView::clampOffset(const Point& offset) const {
    const Point low = minContainerOffset();
    const Point high = maxContainerOffset();
    return Point(clampTo(offset.x, low.x, high.x), clampTo(offset.y, low.y, high.y));
}

void ScrollView::setZoomScale(float scale) {
    if (!m_container) return;
    scale = clampTo(scale, m_minScale, m_maxScale);
    const float old = m_container->getScale();
    if (scale == old) return;
    // Keep the content under the middle of the view where it is.
    const Point centre(m_viewSize.width / 2.0f, m_viewSize.height / 2.0f);
    // View 200 wide, offset -100, scale 1: the middle shows content x = (100 + 100) / 1 = 200. At
    // scale 2 the offset becomes 100 - 400 = -300, and x = 200 is still in the middle.
    const Point content = (centre - getContentOffset()) / old;
    m_container->setScale(scale);
    const Point offset = centre - content * scale;
    // The scroll call-back may release the view, and m_delegate is read after it.
    RefPtr<ScrollView> self(this);
    moveContainerTo(m_bounceable ? offset : clampOffset(offset));
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const { return m_container ? m_container->getScale() : 1.0f; }

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().apply(Rect(0.0f, 0.0f, m_viewSize.width, m_viewSize.height));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    const Size& size = node->getContentSize();
    const Rect box = node->nodeToWorldTransform().apply(Rect(0.0f, 0.0f, size.width, size.height));
    return box.intersectsRect(getViewRect());
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    // An id of -1 means that no touch is being followed; a second finger is turned away until the
    // first is done.
    if (m_touchId != -1 || !isShownOnScreen()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // A touch catches a sliding container, and the drag goes on from where it stopped.
    stopSliding();
    m_touchId = touch->getID();
    m_touchStart = convertTouchToNodeSpace(touch);
    m_offsetAtStart = getContentOffset();
    m_touchMoved = false;
    m_dragging = false;
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (touch->getID() != m_touchId) return;
    const Point delta = convertTouchToNodeSpace(touch) - m_touchStart;
    // Small movements count as a tap until the threshold is passed once. From then on the whole
    // distance from the start is applied, and moving back near the start still drags.
    if (!m_touchMoved && delta.length() <= kDragThreshold) return;
    m_touchMoved = true;
    m_dragging = true;

    // Worked out from the offset at the start rather than added up step by step, so clamping one
    // move leaves no error in the next.
    Point target = m_offsetAtStart + restrictToDirection(delta);
    if (m_bounceable) {
        const Point low = minContainerOffset();
        const Point high = maxContainerOffset();
        const float dx = m_viewSize.width * kOvershoot;
        const float dy = m_viewSize.height * kOvershoot;
        // A view 200 wide with a container 500 wide has the limits -300 and 0 and an overshoot of
        // 50, so x may go from -350 to 50. The min and max put the limits in order when the
        // container is smaller than the view.
        target = Point(clampTo(target.x, std::min(low.x, high.x) - dx, std::max(low.x, high.x) + dx),
                       clampTo(target.y, std::min(low.y, high.y) - dy, std::max(low.y, high.y) + dy));
    } else {
        target = clampOffset(target);
    }
    if (target != getContentOffset()) moveContainerTo(target);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    if (touch->getID() != m_touchId) return;
    // Cleared first, so a scroll call-back from the relocation no longer finds a drag in progress.
    endTouchTracking();
    if (isRunning()) relocateContainer(m_bounceable);
}

void ScrollView::ccTouchCancelled(Touch* touch) { ccTouchEnded(touch); }

void ScrollView::onScroll() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::moveContainerTo(const Point& offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    onScroll();
}

void ScrollView::relocateContainer(bool animated) {
    const Point current = getContentOffset();
    const Point target = clampOffset(current);
    // Already within the limits: no slide starts and the delegate hears nothing.
    if (target == current) return;
    if (animated) {
        setContentOffsetInDuration(target, kBounceDuration);
    } else {
        stopSliding();
        moveContainerTo(target);
    }
}

Point ScrollView::restrictToDirection(const Point& delta) const {
    switch (m_direction) {
    case Direction::Horizontal: return Point(delta.x, 0.0f);
    case Direction::Vertical: return Point(0.0f, delta.y);
    case Direction::Both: break;
    }
    return delta;
}

bool ScrollView::isShownOnScreen() const {
    // A hidden ancestor hides the view as well, so the whole chain of parents is checked.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void ScrollView::endTouchTracking() {
    m_touchId = -1;
    m_touchMoved = false;
    m_dragging = false;
}

void ScrollView::stopSliding() {
    if (!m_scrolling) return;
    m_scrolling = false;
    unschedule(kSlideKey);
}

void ScrollView::slideStep(float dt) {
    // Keeps the view alive through the step even if a scroll call-back releases it.
    RefPtr<ScrollView> self(this);
    m_slideElapsed += dt;
    // Capped at 1, so a long frame does not carry the container past its target.
    const float t = std::min(1.0f, m_slideElapsed / m_slideDuration);
    const bool done = t >= 1.0f;
    // Stopped before the last move, because the scroll call-back may start a new slide, which a
    // later stop would cancel.
    if (done) stopSliding();
    moveContainerTo(m_slideFrom + (m_slideTo - m_slideFrom) * t);
}

}  // namespace engine
