#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Scene;
}  // namespace engine
class CPKSelectLabel;

// The opponent list of the arena: rows from the server, two columns, a
// vertical scroll when there are more than eight, and a challenge per row.
class CPKSelectMenu : public engine::Layer {
public:
    static constexpr int kReplyId = 18;
    static constexpr size_t kScrollRows = 8;
    // Rows made of one reply at most; further entries are not read.
    static constexpr size_t kMostRows = 64;
    enum { kFrameZ = 20, kLabelZ = 20, kStripZ = 31, kLoadingZ = 50 };
    enum { kScrollNone = 0, kScrollUp = 2, kScrollDown = 3 };

    static engine::Scene* scene();
    static CPKSelectMenu* create();

    std::string getClassName() const override { return "CPKSelectMenu"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // The row of the "op" entry whose key is k; false when there is none.
    bool addPlayerList(int k);
    void initialize_UI();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Where row j of n goes.
    static engine::Point rowPoint(size_t j, size_t n);

    const std::vector<CPKSelectLabel*>& getRows() const { return m_rows; }
    engine::LabelTTF* getPrestigeLabel() const { return m_pPrestige; }
    engine::LabelTTF* getFightsLabel() const { return m_pFights; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    int getScrollMode() const { return m_iMode; }

protected:
    friend struct engine::Factory;
    CPKSelectMenu() = default;
    bool init() override;

private:
    Json::Value m_reply;
    std::vector<CPKSelectLabel*> m_rows;
    engine::Point m_current;
    engine::Point m_previous;
    float m_fStep = 0.0f;
    int m_iMode = kScrollNone;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::LabelTTF* m_pPrestige = nullptr;
    engine::LabelTTF* m_pFights = nullptr;
};
