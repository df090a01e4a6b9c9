/*
 * Plays script entries as a sequence driven by touches. showDialogBox loads an entry: a step list
 * goes to ShowContinualGuode, anything else shows a dialog whose tap leads to guideNewGame. Both
 * draw hints from m_holes: a dark overlay, a label and an arrow or hand. ccTouchBegan switches on
 * m_bPassThrough, and ccTouchEnded then moves to the next step or calls cleanUp, which resets the
 * touch state and leaves the screen. m_iStepIndex holds the step to show next, not the one on
 * screen.
 */
#include "game/ui/guides/DDGameGuide.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/GeometryStrings.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/core/stores/TdFileUtil.h"

using namespace engine;

namespace {

DDGameGuide* s_instance = nullptr;

constexpr int kOverlayZ = 1;
constexpr int kHintLabelZ = 2;
constexpr int kDialogZ = 3;
constexpr int kArrowZ = 960;
constexpr int kHandZ = 50001;
constexpr float kDarkScale = 8.0f;
constexpr float kArrowBob = 30.0f;
constexpr float kArrowInTime = 1.0f;
constexpr float kArrowOutTime = 2.0f;
constexpr float kHandSpeed = 220.0f;
constexpr float kHandWait = 0.4f;
constexpr float kHandRest = 0.3f;
constexpr const char* kFont = "Arial-BoldMT";

Point centreOf(const Rect& rect) { return Point(rect.getMidX(), rect.getMidY()); }

}  // namespace

DDGameGuide* DDGameGuide::getIntance() {
    if (!s_instance) {
        DDGameGuide* guide = new DDGameGuide();
        if (!guide->init()) {
            delete guide;
            return nullptr;
        }
        // Stored only after init succeeded, so a failed attempt is tried afresh on the next call.
        s_instance = guide;
    } else if (s_instance->getParent()) {
        // Asking for the guide while it is on a screen ends what it was showing there.
        s_instance->cleanUp();
    }
    return s_instance;
}

void DDGameGuide::destroyInstance() {
    if (!s_instance) return;
    DDGameGuide* guide = s_instance;
    // Cleared before the teardown, so nothing reached from cleanUp can pick up the object about to
    // be released.
    s_instance = nullptr;
    guide->cleanUp();
    guide->release();
}

bool DDGameGuide::init() {
    if (!Layer::init()) return false;
    // The dark and hole pictures never become children. They are brushes that buildOverlay draws
    // into a texture, which is why the guide holds its own references to them.
    m_pDark = Sprite::create("Image001.png");
    if (m_pDark) m_pDark->setScale(kDarkScale);
    m_pHole = Sprite::create("canClick.png");
    setTouchEnabled(true);
    return true;
}

bool DDGameGuide::loadEntry(int n, Value& entry) const {
    std::string path;
    if (!TdFileUtil::getLocalFile(kScript, path)) return false;
    const ValueMap root = PlistReader::dictionaryFromFile(path);
    char key[24];
    std::snprintf(key, sizeof key, "G%d", n);
    const Value& found = valueForKey(root, key);
    // An entry that is not a dictionary counts as missing. The caller's value is written only on
    // success.
    if (found.getType() != Value::Type::Map) {
        log("guide entry missing: %s", key);
        return false;
    }
    entry = found;
    return true;
}

int DDGameGuide::showDialogBox(int n) {
    if (!getParent()) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            setPosition(Point(0, 0));
            scene->addChild(this, kZOrder);
        }
    }
    // Remembered because the tap on the dialog later calls guideNewGame with this number.
    m_iEntry = n;
    Value entry;
    if (!loadEntry(n, entry)) {
        // Nothing to show: off the screen rather than a cover that takes every touch.
        cleanUp();
        return 0;
    }
    m_iType = entry["num_type"].asInt();
    if (m_iType == kEntrySteps) {
        // Copied into the guide, since the entry is a local and the steps are needed over many
        // touches.
        m_steps = entry["Guide"];
        m_iStepIndex = 0;
        ShowContinualGuode(0);
    } else {
        showDialog(entry["str_info"].asString(), entry["iconName"].asString());
    }
    return 1;
}

void DDGameGuide::ShowContinualGuode(int i) {
    const ValueVector& steps = m_steps.asValueVector();
    if (i < 0 || size_t(i) >= steps.size()) {
        cleanUp();
        // The local reference to the steps points into m_steps, so it must not be read after this
        // reset.
        m_steps = Value();
        return;
    }
    const Value& step = steps[size_t(i)];
    const int type = step["num_type"].asInt();
    m_bIsMenu = step["bool_isMenu"].asBool();
    switch (type) {
    case kStepClick:
        // A click starts a fresh list, and its first rectangle serves as both start and end: the
        // touch must begin and be released in the same hole.
        m_holes.clear();
        addHoles(step);
        if (!m_holes.empty()) m_firstRect = m_lastRect = m_holes.front();
        buildOverlay();
        showHintLabel(step);
        showArrow(step["num_arrowDir"].asInt());
        break;
    case kStepDialog:
        // The label is blanked rather than removed, ready for the next step that has a hint.
        if (m_pHintLabel) m_pHintLabel->setString("");
        showDialog(step["str_info"].asString(), step["iconName"].asString());
        break;
    case kStepDrag:
        // The list is kept: a drag after a click starts at the click's hole.
        addHoles(step);
        // For example, a click on hole A followed by a drag step listing only B gives the list A,
        // B: the drag starts in A, ends in B, and both are cut out of the overlay.
        if (!m_holes.empty()) {
            m_firstRect = m_holes.front();
            m_lastRect = m_holes.back();
        }
        buildOverlay();
        showHintLabel(step);
        showHand(centreOf(m_firstRect), centreOf(m_lastRect));
        break;
    default:
        // A step the guide cannot show would leave it taking every touch.
        log("guide step %d of G%d has no kind: %d", i, m_iEntry, type);
        m_iStepIndex = i + 1;
        ShowContinualGuode(i + 1);
        // The nested call has already stored its own next index. If step 2 is skipped and step 3
        // shown, the index is 4, and falling through to the line below would set it back to 3.
        return;
    }
    m_iStepIndex = i + 1;
}

void DDGameGuide::guideNewGame(int n) {
    Value entry;
    if (!loadEntry(n, entry)) {
        cleanUp();
        return;
    }
    const int type = entry["num_type"].asInt();
    // Leaves before any state changes, as such an entry consists of its dialog alone.
    if (type == kEntryNoHint) return;
    m_bIsMenu = entry["bool_isMenu"].asBool();
    addHoles(entry);
    // With one rectangle start and end are the same hole; with more, the touch runs from the first
    // to the last, so their order in the script matters.
    if (!m_holes.empty()) {
        m_firstRect = m_holes.front();
        m_lastRect = m_holes.back();
    }
    buildOverlay();
    showHintLabel(entry);
    // Any other type still gets the overlay and the label, but no pointer.
    if (type == kHintDrag) {
        showHand(centreOf(m_firstRect), centreOf(m_lastRect));
    } else if (type == kHintClick) {
        showArrow(entry["num_arrowDir"].asInt());
    }
}

void DDGameGuide::cleanUp() {
    m_firstRect = Rect();
    m_lastRect = Rect();
    m_holes.clear();
    m_bPassThrough = false;
    m_bIsMenu = false;
    removeOverlay();
    removePointer();
    // Only taken off the guide: the label itself is kept, and showHintLabel adds it again.
    if (m_pHintLabel) m_pHintLabel->removeFromParentAndCleanup(true);
    // A dialog left on the guide would come back on the next screen.
    removeDialog();
    removeFromParentAndCleanup(true);
}

void DDGameGuide::addHoles(const Value& source) {
    // Appends without clearing, so a caller that wants a fresh list must empty it first.
    for (const Value& rect : source["arr_rects"].asValueVector()) m_holes.push_back(RectFromString(rect.asString()));
}

void DDGameGuide::showDialog(const std::string& text, const std::string& icon) {
    // Consecutive dialog steps would otherwise pile their parts on top of each other.
    removeDialog();
    m_pDialogBox = Sprite::create("XinShou_DuiHuaKuang.png");
    if (m_pDialogBox) {
        m_pDialogBox->setPosition(Point(480, 215));
        addChild(m_pDialogBox, kDialogZ);
    }
    m_pPortrait = icon.empty() ? nullptr : Sprite::create(icon);
    if (m_pPortrait) {
        m_pPortrait->setPosition(Point(136, 260));
        addChild(m_pPortrait, kDialogZ);
    }
    m_pContinueArrow = Sprite::create("JiXu_JianTou.png");
    if (m_pContinueArrow) {
        m_pContinueArrow->setPosition(Point(828, 168));
        addChild(m_pContinueArrow, kDialogZ);
    }
    m_pDialogText = LabelTTF::create(text, kFont, 26, Size(600, 130), TextHAlignment::LEFT, TextVAlignment::TOP);
    m_pDialogText->setPosition(Point(540, 220));
    // Added after the box at the same z order, so the text is drawn over it.
    addChild(m_pDialogText, kDialogZ);
    m_bDialogShowing = true;
}

void DDGameGuide::removeDialog() {
    for (Node* part : {static_cast<Node*>(m_pDialogBox), static_cast<Node*>(m_pPortrait),
                       static_cast<Node*>(m_pContinueArrow), static_cast<Node*>(m_pDialogText)}) {
        if (part) part->removeFromParentAndCleanup(true);
    }
    m_pDialogBox = nullptr;
    m_pPortrait = nullptr;
    m_pContinueArrow = nullptr;
    m_pDialogText = nullptr;
    m_bDialogShowing = false;
}

void DDGameGuide::buildOverlay() {
    // The holes are painted into the texture, so a change of holes means a new overlay.
    removeOverlay();
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* target = RenderTexture::create(int(win.width), int(win.height));
    if (!target) return;

    target->begin();
    if (m_pDark) {
        m_pDark->setPosition(Point(win.width / 2, win.height / 2));
        // One and zero make the dark picture replace what is in the target, alpha included,
        // instead of mixing with it.
        m_pDark->setBlendFunc(BlendFunc(BlendFunc::kOne, BlendFunc::kZero));
        target->visit(m_pDark.get());
    }
    if (m_pHole) {
        const Size picture = m_pHole->getContentSize();
        m_pHole->setAnchorPoint(Point(0, 0));
        // The result is the hole picture times the alpha already there, and the old colour is
        // dropped. Over a dark alpha of 0.6, a pixel with alpha 0 gives 0 and opens the overlay,
        // while one with alpha 1 gives 0.6 and keeps it as dense as before.
        m_pHole->setBlendFunc(BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));
        for (const Rect& hole : m_holes) {
            // A picture without size would make the scales below divide by zero.
            if (picture.width <= 0.0f || picture.height <= 0.0f) break;
            m_pHole->setPosition(hole.origin);
            // Stretches the picture to the hole: 50 wide for a hole of 100 gives a scale of 2. The
            // corner anchor set above lets the hole's origin serve as position.
            m_pHole->setScaleX(hole.size.width / picture.width);
            m_pHole->setScaleY(hole.size.height / picture.height);
            target->visit(m_pHole.get());
        }
    }
    target->end();

    m_pOverlay = Sprite::createWithTexture(target->getTexture());
    if (!m_pOverlay) return;
    // A render texture comes out upside down, so the sprite is flipped to put the holes where the
    // touches are tested.
    m_pOverlay->setFlipY(true);
    m_pOverlay->setAnchorPoint(Point(0, 0));
    m_pOverlay->setPosition(Point(0, 0));
    // Ties the render texture to the sprite, so that it lives as long as the sprite showing it.
    m_pOverlay->setUserObject(target);
    addChild(m_pOverlay, kOverlayZ);
}

void DDGameGuide::removeOverlay() {
    if (m_pOverlay) m_pOverlay->removeFromParentAndCleanup(true);
    m_pOverlay = nullptr;
}

void DDGameGuide::removePointer() {
    if (m_pPointer) m_pPointer->removeFromParentAndCleanup(true);
    m_pPointer = nullptr;
}

void DDGameGuide::showArrow(int direction) {
    removePointer();
    m_pPointer = Sprite::create("JianTou.png");
    if (!m_pPointer) return;
    // The middle of the bottom edge sits on the hole's border and is also the point the rotations
    // turn about, so the picture stays outside the hole on each side.
    m_pPointer->setAnchorPoint(Point(0.5f, 0.0f));
    addChild(m_pPointer, kArrowZ);

    const Rect& hole = m_firstRect;
    Point toward;
    // Each case takes the middle of one side and an offset into the hole. For a hole from y 100 to
    // 160, the top arrow stands at 160 and moves by -30.
    switch (direction) {
    case kArrowTop:
        m_pPointer->setPosition(Point(hole.getMidX(), hole.getMaxY()));
        toward = Point(0, -kArrowBob);
        break;
    case kArrowBottom:
        m_pPointer->setPosition(Point(hole.getMidX(), hole.getMinY()));
        m_pPointer->setRotation(180.0f);
        toward = Point(0, kArrowBob);
        break;
    case kArrowLeft:
        m_pPointer->setPosition(Point(hole.getMinX(), hole.getMidY()));
        m_pPointer->setRotation(270.0f);
        toward = Point(kArrowBob, 0);
        break;
    case kArrowRight:
        m_pPointer->setPosition(Point(hole.getMaxX(), hole.getMidY()));
        m_pPointer->setRotation(90.0f);
        toward = Point(-kArrowBob, 0);
        break;
    default: return;
    }
    // Both moves start together and have opposite offsets. Where such moves add up, the arrow is
    // 30 - 15 = 15 points in after 1 second and back at its start after 2, so repeating does not
    // make it drift.
    m_pPointer->runAction(RepeatForever::create(
        Spawn::create(MoveBy::create(kArrowInTime, toward), MoveBy::create(kArrowOutTime, Point() - toward))));
}

void DDGameGuide::showHand(const Point& from, const Point& to) {
    removePointer();
    m_pPointer = Sprite::create("Shou.png");
    if (!m_pPointer) return;
    m_pPointer->setAnchorPoint(Point(0.3f, 1.0f));
    m_pPointer->setFlipY(true);
    m_pPointer->setScale(0.5f);
    m_pPointer->setPosition(from);
    addChild(m_pPointer, kHandZ);
    // The time follows from the distance, so the hand moves at the same speed on any drag: 440
    // points take 2 seconds. Place then puts it back at the start in one jump before the next
    // round.
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    m_pPointer->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(kHandWait), MoveTo::create(distance / kHandSpeed, to),
                                               DelayTime::create(kHandRest), Place::create(from))));
}

void DDGameGuide::showHintLabel(const Value& source) {
    const Value& label = source["dic_lable"];
    if (!m_pHintLabel) {
        m_pHintLabel = LabelTTF::create("", kFont, 26, Size(450, 230), TextHAlignment::LEFT, TextVAlignment::TOP);
    }
    m_pHintLabel->setString(label["txt_str"].asString());
    m_pHintLabel->setPosition(PointFromString(label["pos_str"].asString()));
    // After cleanUp the label has no parent and must be added again; between steps it is still
    // here and only its text and position change.
    if (m_pHintLabel->getParent() != this) {
        m_pHintLabel->removeFromParentAndCleanup(true);
        addChild(m_pHintLabel.get(), kHintLabelZ);
    }
}

void DDGameGuide::passToParent(Phase phase, Touch* touch) {
    // Only a layer has touch handlers to take the touch.
    Layer* layer = dynamic_cast<Layer*>(getParent());
    // Under a parent that is not a layer the touch is dropped.
    if (!layer) return;
    const std::vector<Touch*> touches{touch};
    switch (phase) {
    case Phase::Began: layer->ccTouchesBegan(touches); break;
    case Phase::Moved: layer->ccTouchesMoved(touches); break;
    case Phase::Ended: layer->ccTouchesEnded(touches); break;
    }
}

void DDGameGuide::registerWithTouchDispatcher() {
    // Lower numbers are asked first, so the guide gets a touch before a modal layer registered at
    // -128.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool DDGameGuide::ccTouchBegan(Touch* touch) {
    // The calls below can take the guide off its parent; this reference keeps it alive until the
    // handler returns.
    RefPtr<DDGameGuide> hold(this);
    const Point p = convertTouchToNodeSpace(touch);
    if (!m_holes.empty() && m_firstRect.containsPoint(p)) m_bPassThrough = true;
    if (m_bPassThrough) {
        // Moves on at touch down, because returning false gives the touch up and no moved or ended
        // call follows for it.
        if (m_bIsMenu) {
            // The menu under the hole takes this touch.
            if (m_iType == kEntrySteps)
                ShowContinualGuode(m_iStepIndex);
            else
                cleanUp();
            return false;
        }
        passToParent(Phase::Began, touch);
    }
    if (m_bDialogShowing && m_pDialogBox && m_pDialogBox->boundingBox().containsPoint(p)) {
        // Must come before the next step, which may put up a dialog of its own that would then be
        // removed. For a plain entry the same number is loaded again, now for its hint: type 1
        // shows its dialog first and the hand after this tap.
        removeDialog();
        if (m_iType == kEntrySteps)
            ShowContinualGuode(m_iStepIndex);
        else if (m_iType != kEntryNoHint)
            guideNewGame(m_iEntry);
    }
    return true;
}

void DDGameGuide::ccTouchMoved(Touch* touch) {
    if (m_bPassThrough) passToParent(Phase::Moved, touch);
}

void DDGameGuide::ccTouchEnded(Touch* touch) {
    if (!m_bPassThrough) return;
    RefPtr<DDGameGuide> hold(this);
    // A release outside the last hole does not count: the step stays on screen and can be tried
    // again.
    if (!m_lastRect.containsPoint(convertTouchToNodeSpace(touch))) return;
    // Has to come before cleanUp, which takes the guide off the parent this call needs.
    passToParent(Phase::Ended, touch);
    if (m_iType == kEntrySteps) {
        // A dialog step builds neither overlay nor pointer, so those of the finished step are
        // removed here.
        removeOverlay();
        removePointer();
        ShowContinualGuode(m_iStepIndex);
    } else {
        cleanUp();
    }
}
