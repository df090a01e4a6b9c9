/*
 * Checks the scene graph's Node: ordering of children, ownership, the life cycle, scheduled
 * selectors, cascading colour and opacity, and coordinate conversion. Tracer nodes write their
 * life cycle calls into a shared log, so a test can compare the exact order across parent and
 * child. Nodes are created with a reference owned by the pool, which running a frame drops. Tests
 * therefore retain a node they want to use past a frame while it has no parent.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Node;
using engine::Point;
using engine::Size;

// Logs its life cycle and counts its selector calls.
class Tracer : public Node {
public:
    // Returns a node owned by the pool. It has to be added to a parent or retained before the next
    // frame ends, or it is destroyed then.
    static Tracer* create(const std::string& name, std::vector<std::string>* log) {
        auto* tracer = new Tracer(name, log);
        tracer->init();
        tracer->autorelease();
        return tracer;
    }
    // Runs before the Node destructor, which releases the children, so a parent's line comes
    // before those of its children.
    ~Tracer() override {
        if (m_log) m_log->push_back("~" + m_name);
    }
    void onEnter() override {
        // Children enter after their parent is running.
        const bool parentRunning = getParent() && getParent()->isRunning();
        m_log->push_back("enter " + m_name + (parentRunning ? "" : " (parent not running)"));
        // The base call passes the event on to the children. Logging before it puts the parent's
        // line first; onExit and cleanup follow the same pattern.
        Node::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + m_name);
        Node::onExit();
    }
    void cleanup() override {
        m_log->push_back("cleanup " + m_name);
        Node::cleanup();
    }
    // Counts calls and ignores the elapsed time, so the tests can compare whole numbers.
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }

    int ticks = 0;
    int updates = 0;

private:
    Tracer(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    std::string m_name;
    // Borrowed, and written to by the destructor, so the log has to outlive the node.
    std::vector<std::string>* m_log;
};

// Reads the list as it stands and does not sort it, which lets a test see the order before and
// after a visit.
std::vector<int> tagsInOrder(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

class NodeTest : public testsupport::EngineTestFixture {
protected:
    // Outlives the nodes the engine reset removes after the test body.
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenSortByZOrderAndKeepArrivalOrderAmongEquals) {
    Node* parent = Node::create();
    const int zOrders[] = {2, 0, -1, 0, 2, 0};
    // The tag is the insertion index, so the tags show where each child ends up. Sorted by z they
    // are 2 (z -1), then 1, 3, 5 (z 0), then 0, 4 (z 2).
    for (int i = 0; i < 6; ++i) parent->addChild(Node::create(), zOrders[i], i);
    // Sorting is lazy: until visited the list is in insertion order.
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    parent->visit();
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{2, 1, 3, 5, 0, 4}));

    // Reordering to the same z moves the child behind its equals.
    parent->reorderChild(parent->getChildByTag(1), 0);
    parent->getChildByTag(4)->setZOrder(-1);
    parent->visit();
    // Tag 4 joins tag 2 at z -1 and goes behind it, and tag 1 moves behind 3 and 5 although its z
    // is unchanged.
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{2, 4, 3, 5, 1, 0}));
}

TEST_F(NodeTest, TagLookupRemovalAndRefusedSecondParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child, 0, 5);
    b->addChild(child, 0, 6);  // refused: already has a parent
    EXPECT_EQ(child->getParent(), a);
    // The refused call must not change the tag either: it stays 5, not 6.
    EXPECT_EQ(child->getTag(), 5);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildByTag(5), child);
    EXPECT_EQ(a->getChildByTag(6), nullptr);

    // Keeps the child usable whatever removal releases, and makes the count below predictable.
    child->retain();
    a->removeChildByTag(5);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and ours
    b->addChild(child);
    EXPECT_EQ(child->getTag(), 5);  // the one-argument form keeps the tag
    // Balances the retain; b and the pool still hold the child.
    child->release();
}

TEST_F(NodeTest, EnterAndExitGoParentFirstAndRemovalExitsThenCleansUp) {
    engine::Scene* scene = runEmptyScene();
    Tracer* parent = Tracer::create("parent", &log);
    parent->addChild(Tracer::create("child", &log));
    // Being attached is not enough: the parent has no running ancestor yet, so neither node has
    // entered.
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren().front()->isRunning());
    runFrames(1);  // drops the pool's references

    // Nothing but the tree holds these nodes now, so both are destroyed within this call and the
    // pointers end here.
    parent->removeFromParent();
    // Each phase covers the whole subtree before the next begins: all exits, then all cleanups,
    // then the destructors.
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "exit parent", "exit child",
                                             "cleanup parent", "cleanup child", "~parent", "~child"}));
}

TEST_F(NodeTest, SelectorsWaitForRunningAndStopAtCleanup) {
    engine::Scene* scene = runEmptyScene();
    Tracer* node = Tracer::create("n", &log);
    // The node spends several frames without a parent, and the first of them would destroy it
    // without this reference.
    node->retain();
    // Scheduling before the node runs is accepted but stays paused, so the two frames below call
    // nothing.
    node->schedule(schedule_selector(Tracer::tick));
    node->scheduleUpdate();
    runFrames(2);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_EQ(node->updates, 0);

    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(node->ticks, 2);
    EXPECT_EQ(node->updates, 2);

    node->removeFromParentAndCleanup(false);  // paused, kept
    runFrames(2);
    EXPECT_EQ(node->ticks, 2);
    EXPECT_TRUE(node->isScheduled(schedule_selector(Tracer::tick)));
    // Entering again resumes the kept timers: one more frame takes the count from 2 to 3.
    scene->addChild(node);
    runFrames(1);
    EXPECT_EQ(node->ticks, 3);

    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled(schedule_selector(Tracer::tick)));
    // After a real cleanup, entering again brings nothing back. Both counts stay at 3 until
    // something is scheduled anew.
    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(node->ticks, 3);
    EXPECT_EQ(node->updates, 3);
    node->release();
}

TEST_F(NodeTest, NodeEnteredByHandRunsItsSelectorsOutsideAnyScene) {
    Tracer* loop = Tracer::create("loop", &log);
    loop->retain();
    // Stands in for the call a running parent would make. It is enough to start the selectors,
    // with no scene involved.
    loop->onEnter();
    loop->schedule(schedule_selector(Tracer::tick), 1.0f);
    // Eight frames of 0.25 s make 2 s, so a 1 s interval fires twice. A quarter is exact in
    // binary, so the sums reach 1 and 2 without rounding error.
    runFrames(8, 0.25);
    EXPECT_EQ(loop->ticks, 2);
    EXPECT_TRUE(loop->isRunning());
    // Its destructor takes its timers along.
    loop->release();
    // A timer left behind would now call into a destroyed node.
    runFrames(8, 0.25);
    EXPECT_EQ(log.back(), "~loop");
}

TEST_F(NodeTest, DestroyingAParentReleasesItsChildren) {
    Node* parent = Node::create();
    Tracer* child = Tracer::create("child", &log);
    parent->addChild(child);
    // Three references exist now: the pool's, the parent's and this one. After the frame only this
    // one is left.
    child->retain();
    runFrames(1);  // parent goes with the pool
    // The parent is gone, so the child's pointer to it has to be cleared and not left dangling.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    EXPECT_EQ(log.back(), "~child");
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* node = Node::create();
    node->retain();
    node->setUserObject(Tracer::create("first", &log));
    runFrames(1);
    // The pool has dropped its reference by now, so an empty log shows that the node holds one of
    // its own.
    EXPECT_TRUE(log.empty());
    node->setUserObject(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"~first"});
    node->release();
}

TEST_F(NodeTest, DisplayedOpacityAndColourCascadeOnlyWhenTheParentCascades) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    parent->setColor(engine::Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // With cascading on, each value is scaled by the parent's: 255 * 128 / 255 = 128. Switching it
    // on after the child was added and coloured takes effect for that child.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
}

// One set of node properties with a point in both coordinate spaces, used in both directions by
// the test.
struct TransformCase {
    const char* name;
    Point position;
    Point anchor;
    Size size;
    float scaleX;
    float scaleY;
    float rotation;
    bool ignoreAnchor;
    Point local;     // point in the node
    Point inParent;  // where it lands in the parent
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// TransformCase. Without it, failures would print the raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsNodePointsToTheParentAndBack) {
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);

    // The parent keeps its default transform, so world space and parent space coincide here. The
    // comparisons allow a small error because the turned cases use float trigonometry.
    const Point world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.inParent.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.inParent.y, 1e-3) << c.name;
    const Point back = node->convertToNodeSpace(c.inParent);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// The anchor point lands on the position and is the fixed point for scale and rotation. Centred,
// it is (50, 25), so the origin lands at (100 - 50, 100 - 25) = (50, 75); scaled by 2 and 3 it
// lands at (100 - 100, 100 - 75) = (0, 25). In the turn about the anchor, (100, 25) lies 50 to its
// right and ends 50 below it, at (100, 50). In the last case (1, 0) is stretched to (2, 0) and
// then turned to (0, 2); turning first would give (0, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {5, 5}, {15, 25}},
        TransformCase{"anchor centred", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}},
        TransformCase{"anchor ignored", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {100, 100}},
        TransformCase{"scaled about anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {0, 0}, {0, 25}},
        // 90 degrees clockwise: the node's +x axis points down in the parent.
        TransformCase{"turned clockwise", {100, 100}, {0, 0}, {100, 50}, 1, 1, 90, false, {10, 0}, {100, 90}},
        TransformCase{
            "turned about anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90, false, {100, 25}, {100, 50}},
        TransformCase{"scale then turn", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, false, {1, 0}, {0, 2}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
        // replaced. The names also have to stay unique.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST_F(NodeTest, NestedConversionsBoundingBoxAndTouchSpace) {
    engine::Scene* scene = runEmptyScene();
    Node* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2.0f);
    scene->addChild(outer);
    Node* inner = Node::create();
    inner->setContentSize(Size(40, 20));
    inner->setAnchorPoint(Point(0.5f, 0.5f));
    inner->setPosition(10, 10);
    outer->addChild(inner);

    // inner's lower left (0,0) sits at (-10, 0) in outer, (180, 100) in the world.
    const Point world = inner->convertToWorldSpace(Point(0, 0));
    EXPECT_FLOAT_EQ(world.x, 180.0f);
    EXPECT_FLOAT_EQ(world.y, 100.0f);
    // Measured from the anchor, not the lower left corner. The anchor is at (10, 10) in outer,
    // which is (200 + 2 * 10, 100 + 2 * 10) = (220, 120) in the world, so the result is zero.
    const Point ar = inner->convertToNodeSpaceAR(Point(220, 120));
    EXPECT_FLOAT_EQ(ar.x, 0.0f);
    EXPECT_FLOAT_EQ(ar.y, 0.0f);
    // The box is in the parent's coordinates, so outer's scale does not show: 10 - 20 = -10, 10 -
    // 10 = 0, and the size stays 40 by 20.
    EXPECT_EQ(inner->boundingBox(), engine::Rect(-10, 0, 40, 20));

    // The same spot given twice, once with y down and once with y up: 640 - 540 = 100. The
    // conversion has to use the second point; the first would give a y of 220.
    engine::Touch touch(0, Point(180, 540), Point(180, 100));
    const Point inNode = inner->convertTouchToNodeSpace(&touch);
    EXPECT_FLOAT_EQ(inNode.x, 0.0f);
    EXPECT_FLOAT_EQ(inNode.y, 0.0f);
}

TEST_F(NodeTest, LayersAndScenesFillTheWindowFromTheOrigin) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(960, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored, the position names the lower left corner, so the box starts at the
    // origin.
    EXPECT_EQ(layer->boundingBox(), engine::Rect(0, 0, 960, 640));
    engine::Scene* scene = engine::Scene::create();
    EXPECT_EQ(scene->boundingBox(), engine::Rect(0, 0, 960, 640));
    EXPECT_EQ(scene->getClassName(), "Scene");
}

TEST_F(NodeTest, ChildRemovedBySiblingDuringEnterIsNotEntered) {
    // A child that removes its sibling as it enters.
    class Remover : public Node {
    public:
        Node* victim = nullptr;
        void onEnter() override {
            Node::onEnter();
            // Changes the parent's list of children while the parent is going through it to enter
            // them, so that walk has to notice the removal.
            victim->removeFromParent();
        }
    };
    engine::Scene* scene = runEmptyScene();
    Node* parent = Node::create();
    auto* remover = new Remover();
    remover->autorelease();
    Tracer* victim = Tracer::create("victim", &log);
    remover->victim = victim;
    // The remover has to come first in the list, so that the victim has not entered when it is
    // removed.
    parent->addChild(remover);
    parent->addChild(victim);
    scene->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The victim is still readable because the pool holds it until the frame below.
    EXPECT_FALSE(victim->isRunning());
    runFrames(1);
    // No enter or exit line appears, since the victim never ran, but removal still cleans it up.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup victim", "~victim"}));
}

}  // namespace
