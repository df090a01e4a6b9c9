#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

class CAchievement_Label;

// The achievement list read from the local database "Achievement.db", with
// a campaign tab (table TD) and an arena tab (table PK). No screen opens it:
// its initialisation reports failure, so create() gives null.
class CAchievementMenu : public engine::Layer {
public:
    enum { kTabCampaign = 1, kTabArena = 2 };

    static CAchievementMenu* create();
    ~CAchievementMenu() override;

    std::string getClassName() const override { return "CAchievementMenu"; }

    // Backdrop, the database, the overlay and the two tabs; the campaign rows.
    void buildList();
    // Tab button: the rows of its table in place of the shown ones.
    void changeTab(engine::Ref* sender);
    void showTab(int tab);

    // Row k of a tab goes to x = 131 (k even) or 355 (k odd), y = 234 - 60 (k div 2).
    static engine::Point rowPoint(int k);

    // Drags move every row by the finger's vertical step.
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;

    size_t rowCount() const { return m_rows.size(); }
    int getShownTab() const { return m_iTab; }

protected:
    friend struct engine::Factory;
    CAchievementMenu();
    bool init() override;

private:
    void removeRows();

    std::vector<std::unique_ptr<CAchievement_Label>> m_rows;
    std::string m_dbPath;
    int m_iTab = 0;
};
