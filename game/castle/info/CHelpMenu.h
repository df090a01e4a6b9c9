#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/castle/info/HelpLabel_Structure.h"

namespace engine {
class LabelTTF;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The help screen: the topics of "Data_Help.db" on the left, the sections of
// the chosen topic on the right, dragged up and down right of x 320.
class CHelpMenu : public engine::Layer {
public:
    static constexpr const char* kDatabase = "Data_Help.db";
    // Scroll modes of a touch.
    enum { kScrollNone = 0, kScrollUp = 3, kScrollDown = 4 };
    // A body takes one line of 38 points for every 84 bytes begun.
    static constexpr size_t kBytesPerLine = 84;
    static constexpr float kLineHeight = 38.0f;

    static CHelpMenu* create();
    static engine::Scene* scene();
    ~CHelpMenu() override;

    bool init() override;
    std::string getClassName() const override { return "CHelpMenu"; }

    // Reads the topic list and shows topic 0.
    void initializeHelp();
    // Shows the sections of topic k; the highlight goes to topic k when the
    // list has it. Callable right after create().
    void updateHelp(int k);
    // Back button: to a new castle hub.
    void transToMyCastle(engine::Ref* sender);

    // The back key does nothing here.
    void keyBackClicked() override {}

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Lines of a body of this many bytes.
    static int lineCount(size_t bytes);

    const std::vector<HelpLabel_Structure>& getTopics() const { return m_vTopics; }
    const std::vector<engine::LabelTTF*>& getTitleLabels() const { return m_vTitleLabels; }
    const std::vector<engine::LabelTTF*>& getBodyLabels() const { return m_vBodyLabels; }
    engine::Sprite* getHighlight() const { return m_pHighlight; }
    int getScrollMode() const { return m_iScrollMode; }

protected:
    friend struct engine::Factory;
    CHelpMenu() = default;

private:
    // Closes the handle of the previous read and opens the database again.
    bool openDataBase();
    void closeDataBase();
    void clearText();
    void moveText(float dy);

    sqlite3* m_pDataBase = nullptr;
    std::vector<HelpLabel_Structure> m_vTopics;
    engine::Sprite* m_pHighlight = nullptr;
    std::vector<engine::LabelTTF*> m_vTitleLabels;
    std::vector<engine::LabelTTF*> m_vBodyLabels;
    engine::Point m_currentPoint;
    engine::Point m_previousPoint;
    float m_fStepY = 0.0f;
    int m_iScrollMode = kScrollNone;
};
