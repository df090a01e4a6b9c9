#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/castle/arena/TaticField_Structure.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemToggle;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class CHero;

// Active cells of the five formations, in tag order (7164 .. 7168).
extern const int kTacticsFieldMasks[5][9];

// The arena's first screen: five formations, the 3x3 field and the bench of
// hero cards dragged between them; every change goes to the server at once.
class CTacticsMenu : public engine::Layer {
public:
    static constexpr int kFirstTactics = 7164;
    static constexpr int kTacticsCount = 5;
    // The formation an unknown tag falls back to.
    static constexpr int kDefaultTactics = kFirstTactics;
    static constexpr int kCells = 9;

    static constexpr int kDataReplyId = 13;
    static constexpr int kTacticsReplyId = 14;
    static constexpr size_t kScrollCards = 8;
    static constexpr double kDragDelayMs = 100;
    static constexpr float kDragStill = 10.0f;
    enum { kModeIdle = 0, kModeDrag = 1, kModeScrollUp = 3, kModeScrollDown = 4 };
    enum {
        kBenchFrameZ = 7,
        kBenchIconZ = 8,
        kCellZ = 15,
        kMenuZ = 15,
        kCellNameZ = 16,
        kFieldIconZ = 18,
        kLabelZ = 18,
        kDragZ = 20,
        kStripZ = 31,
        kLoadingZ = 50,
        kWarningZ = 320,
    };

    static engine::Scene* scene();
    static CTacticsMenu* create();
    ~CTacticsMenu() override;

    std::string getClassName() const override { return "CTacticsMenu"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void initialize_UI();
    void initialize_TacticsField();
    void initialize_TacticsHeroList(const Json::Value& heros);
    void initialize_HeroList(const Json::Value& list);
    void SelectTactics(engine::Ref* sender);
    void sort_AvailableHero_Vector();
    void transToPK(engine::Ref* sender);

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

    // The texts of a formation: its name, the one shown on choosing it and
    // the one shown after the server's reply.
    static const char* tacticsName(int tag);
    static const char* tacticsChosenText(int tag);
    static const char* tacticsText(int tag);
    // Bench slot k.
    static engine::Point benchSlot(size_t k);

    // --- the field's rules
    // The row of kTacticsFieldMasks for a formation; an unknown tag gives the
    // default formation's row.
    static int tacticsRow(int tag);
    static bool isKnownTactics(int tag);
    static bool isActiveCell(int tag, int cell);
    // The server's position of a cell: the count of active cells up to and
    // including it (1..5); 0 for an inactive cell or one off the field.
    static int positionOf(int tag, int cell);
    // The cell of position 1..5, or -1.
    static int cellOfPosition(int tag, int position);
    // Where the heroes go on a change of formation: entry c of the result
    // is the index in `occupied` of the hero that stands on cell c of the new
    // formation, or -1. `occupied` lists, in cell order, whether each of the
    // old formation's five places held a hero.
    static std::vector<int> reseat(int oldTag, int newTag, const std::vector<bool>& occupiedPlaces);

    // --- for the tests
    int getTactics() const { return m_iTactics; }
    const TaticField_Structure& getField(int cell) const { return m_fields[cell]; }
    const std::vector<CHero*>& getBench() const { return m_bench; }
    const std::vector<engine::Sprite*>& getBenchFrames() const { return m_benchFrames; }
    engine::MenuItemToggle* getToggle(int tag) const;
    engine::LabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::LabelTTF* getTextLabel() const { return m_pTextLabel; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    int getMode() const { return m_iMode; }
    float getScroll() const { return m_fScroll; }

protected:
    friend struct engine::Factory;
    CTacticsMenu() = default;
    bool init() override;

private:
    CHero* makeCard(int id, int kind);
    void dropCard(CHero* card);
    void seat(int cell, CHero* card);
    void unseat(int cell);
    void toBench(CHero* card, bool newFrame);
    void setToggles();
    void showTexts(bool chosen);
    void sendMove(const CHero* card, int oldPosition, int newPosition);
    void clearCards();
    int cellAt(const engine::Point& point) const;
    void endDrag(const engine::Point& point);
    void putBack();

    int m_iTactics = kDefaultTactics;
    TaticField_Structure m_fields[kCells];
    std::vector<CHero*> m_bench;
    std::vector<engine::Sprite*> m_benchFrames;
    engine::MenuItemToggle* m_toggles[kTacticsCount] = {};
    engine::LabelTTF* m_pNameLabel = nullptr;
    engine::LabelTTF* m_pTextLabel = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bFieldBuilt = false;
    Json::Value m_reply;

    // The touch under way.
    int m_iBench = -1;
    int m_iSource = -1;
    int m_iTarget = -1;
    int m_iMode = kModeIdle;
    engine::Point m_current;
    engine::Point m_previous;
    float m_fStep = 0.0f;
    float m_fScroll = 0.0f;
    double m_touchStartMs = 0;
};
