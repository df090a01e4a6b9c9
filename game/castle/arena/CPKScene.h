/*
 * Declares the layer together with the state its replay runs on. Three flags mark the stages:
 * m_bBuilt once a reply has been laid out, m_bStarted while update may act, and m_bDone when no
 * playable round is left. The fighters are held by two RefPtr vectors, and the attacker and target
 * of the current round are plain pointers to fighters in them, so those vectors must not be
 * changed while a round is playing.
 */
#pragma once

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/castle/arena/CBaseCharacter.h"
#include "game/castle/arena/FightRound_Structure.h"

namespace engine {
class HttpResponse;
class LabelAtlas;
class LabelTTF;
class Menu;
class Scene;
class Sprite;
}  // namespace engine
class CAchievementPopUp;
class CPKResult;

// The arena fight: asks the server for the fight against g_iOpponentID and
// replays its rounds one at a time, then shows the result layer.
class CPKScene : public engine::Layer {
public:
    static constexpr int kReplyId = 12;
    // Each side is a grid of three columns by three rows.
    static constexpr int kCells = 9;
    static constexpr int kMaxFrames = 13;
    static constexpr float kFrameDelay = 0.15f;
    static constexpr float kMarkFadeIn = 0.15f;
    static constexpr float kMarkFadeOut = 0.45f;
    // Distance from the target's position to its marks, upwards and, for the critical mark, also
    // to the left.
    static constexpr float kMarkLift = 60.0f;
    enum { kLoadingZ = 50, kResultZ = 50 };

    static engine::Scene* scene();
    static CPKScene* create();
    ~CPKScene() override;

    std::string getClassName() const override { return "CPKScene"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void initialize_BattleField(const Json::Value& data);
    // Starts the next round that can be played; false when none is left.
    bool Fight();
    void update(float dt) override;
    // The skip button.
    void trans(engine::Ref* sender);

    // Player's cell i and opponent's cell i.
    static engine::Point playerCell(int i);
    static engine::Point opponentCell(int i);
    // The sprite name of a hero kind; empty for a kind the table lacks.
    std::string spriteName(int kind) const;

    // --- for the tests
    const std::vector<engine::RefPtr<CBaseCharacter>>& getPlayerFighters() const { return m_player; }
    const std::vector<engine::RefPtr<CBaseCharacter>>& getOpponentFighters() const { return m_opponent; }
    const std::vector<FightRound_Structure>& getRounds() const { return m_rounds; }
    size_t getRoundIndex() const { return m_iRound; }
    CBaseCharacter* getAttacker() const { return m_pAttacker; }
    CBaseCharacter* getTarget() const { return m_pTarget; }
    bool isStarted() const { return m_bStarted; }
    bool isDone() const { return m_bDone; }
    CPKResult* getResult() const { return m_pResult; }
    int getResultsMade() const { return m_iResultsMade; }
    engine::LabelAtlas* getNumberLabel() const { return m_pNumber; }
    engine::Sprite* getCriticalMark() const { return m_pCritical; }
    engine::Sprite* getDodgeMark() const { return m_pDodge; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    engine::Menu* getSkipMenu() const { return m_pSkipMenu; }
    const std::vector<std::string>& getAchievementTexts() const { return m_achievements; }
    const std::vector<engine::RefPtr<CAchievementPopUp>>& getBanners() const { return m_banners; }

protected:
    friend struct engine::Factory;
    CPKScene() = default;
    bool init() override;

private:
    // Returns null when the side has no fighter of that kind; the pointer is borrowed from the
    // vector.
    CBaseCharacter* findFighter(const std::vector<engine::RefPtr<CBaseCharacter>>& side, int kind) const;
    void buildSide(const std::vector<int>& kinds, const std::vector<int>& hps, bool player);
    void showMark(engine::Node* mark, const engine::Point& at);
    void strike();
    void showResult();
    void addBanners();
    void popUpBanners();

    // Filled in init from CHero for each kind from kFirstKind to kLastKind.
    std::map<int, std::string> m_kinds;
    // Holds only the fighters made, so an index here is not a cell number: if cell 0 is empty, the
    // fighter of cell 1 comes first.
    std::vector<engine::RefPtr<CBaseCharacter>> m_player;
    std::vector<engine::RefPtr<CBaseCharacter>> m_opponent;
    std::vector<engine::Point> m_playerCells;
    std::vector<engine::Point> m_opponentCells;
    std::vector<FightRound_Structure> m_rounds;
    // Index of the next round to try, not of the one playing: while the first round plays it is
    // already 1.
    size_t m_iRound = 0;
    // Null until a round has been started; kept after the last one. Fight sets it together with
    // m_pTarget, so a non-null attacker implies a target.
    CBaseCharacter* m_pAttacker = nullptr;
    CBaseCharacter* m_pTarget = nullptr;
    // Copy of the round being played, read by strike when the blow lands.
    FightRound_Structure m_current;
    // Counter values last seen by update; a difference from the attacker's own means a new strike
    // or return.
    unsigned int m_iLastStrikes = 0;
    unsigned int m_iLastReturns = 0;
    bool m_bBuilt = false;
    bool m_bStarted = false;
    bool m_bDone = false;
    // The value of m_bDone at the end of the previous update.
    bool m_bLastDone = false;
    bool m_bLastAttacking = false;
    // Null before the field is built, or if the atlas could not be made.
    engine::LabelAtlas* m_pNumber = nullptr;
    engine::Sprite* m_pCritical = nullptr;
    engine::Sprite* m_pDodge = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::Menu* m_pSkipMenu = nullptr;
    CPKResult* m_pResult = nullptr;
    int m_iResultsMade = 0;
    // Names of the achievements the fight reached, one banner each.
    std::vector<std::string> m_achievements;
    std::vector<engine::RefPtr<CAchievementPopUp>> m_banners;
    // Kept as a member because the data handed to initialize_BattleField points into it.
    Json::Value m_reply;
};
