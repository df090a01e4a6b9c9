#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Value.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
class Touch;
}  // namespace engine

// The guide overlay that leads new players: entries of the script
// "GameGuide.plist" ("G<n>") show a dialog with a portrait, or click and
// drag hints over a darkened screen with holes through which the player must
// touch. One object moved between screens. While on screen it takes every
// touch first (targeted at -130, swallowing); a touch that begins inside the
// first hole switches on pass-through, and from then on touches go to the
// parent layer's multi-touch handlers.
//
// Screens take the guide with getIntance() (which takes it off any screen it
// is still on), add it at kZOrder, position (0, 0), and call showDialogBox.
class DDGameGuide : public engine::Layer {
public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kZOrder = 60003;
    static constexpr const char* kScript = "GameGuide.plist";

    // "num_type" of an entry, of its hint and of a step.
    enum { kEntrySteps = 3, kEntryNoHint = -1, kHintDrag = 1, kHintClick = 2 };
    enum { kStepClick = 11, kStepDialog = 12, kStepDrag = 13 };
    // "num_arrowDir": the side of the hole the arrow stands on.
    enum { kArrowTop = 1, kArrowBottom = 2, kArrowLeft = 3, kArrowRight = 4 };

    static DDGameGuide* getIntance();
    // Forgets the instance (tests).
    static void destroyInstance();

    std::string getClassName() const override { return "DDGameGuide"; }

    // Shows entry n; adds the guide to the running scene at kZOrder when it
    // has no parent. 0 (and the guide off the screen) when the script or the
    // entry is missing, 1 otherwise.
    int showDialogBox(int n);
    // The click, drag or hole hint of entry n.
    void guideNewGame(int n);
    // Step i of the current step list; past the end the guide leaves the screen.
    void ShowContinualGuode(int i);
    // No holes, hints or dialog; off the screen.
    void cleanUp();

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // State, for the tests.
    const engine::Rect& getFirstRect() const { return m_firstRect; }
    const engine::Rect& getLastRect() const { return m_lastRect; }
    const std::vector<engine::Rect>& getHoles() const { return m_holes; }
    bool isPassThrough() const { return m_bPassThrough; }
    bool isMenuHole() const { return m_bIsMenu; }
    bool isDialogShowing() const { return m_bDialogShowing; }
    int getEntryType() const { return m_iType; }
    int getEntryNumber() const { return m_iEntry; }
    int getStepIndex() const { return m_iStepIndex; }
    size_t getStepCount() const { return m_steps.size(); }
    engine::Sprite* getDialogBox() const { return m_pDialogBox; }
    engine::Sprite* getPortrait() const { return m_pPortrait; }
    engine::Sprite* getContinueArrow() const { return m_pContinueArrow; }
    engine::LabelTTF* getDialogText() const { return m_pDialogText; }
    engine::Sprite* getDarkPicture() const { return m_pDark.get(); }
    engine::Sprite* getHolePicture() const { return m_pHole.get(); }
    // Arrow or hand, whichever shows.
    engine::Sprite* getPointer() const { return m_pPointer; }
    engine::Sprite* getOverlay() const { return m_pOverlay; }
    engine::LabelTTF* getHintLabel() const { return m_pHintLabel.get(); }

protected:
    DDGameGuide() = default;
    bool init() override;

private:
    enum class Phase { Began, Moved, Ended };

    // Entry "G<n>" of the script (copied once); false when the script or the entry is missing.
    bool loadEntry(int n, engine::Value& entry) const;
    void addHoles(const engine::Value& source);
    void showDialog(const std::string& text, const std::string& icon);
    void removeDialog();
    void buildOverlay();
    void removeOverlay();
    void removePointer();
    void showArrow(int direction);
    void showHand(const engine::Point& from, const engine::Point& to);
    void showHintLabel(const engine::Value& source);
    void passToParent(Phase phase, engine::Touch* touch);

    engine::Rect m_firstRect;
    engine::Rect m_lastRect;
    std::vector<engine::Rect> m_holes;
    bool m_bPassThrough = false;
    bool m_bIsMenu = false;
    engine::Value m_steps;
    engine::Sprite* m_pDialogBox = nullptr;
    engine::Sprite* m_pPortrait = nullptr;
    engine::Sprite* m_pContinueArrow = nullptr;
    engine::LabelTTF* m_pDialogText = nullptr;
    engine::RefPtr<engine::Sprite> m_pDark;
    engine::RefPtr<engine::Sprite> m_pHole;
    engine::Sprite* m_pPointer = nullptr;
    engine::Sprite* m_pOverlay = nullptr;
    engine::RefPtr<engine::LabelTTF> m_pHintLabel;
    bool m_bDialogShowing = false;
    int m_iType = 0;
    int m_iEntry = 0;
    int m_iStepIndex = 0;
};
