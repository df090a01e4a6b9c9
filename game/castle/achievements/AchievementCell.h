#pragma once

#include <string>

#include "engine/ui/TableViewCell.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class AchievementVO;

// One row of the achievement list: background, title, what it asks for, and
// "已完成" or "未完成".
class AchievementCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 550.0f;
    static constexpr float kHeight = 82.0f;

    // Null record: an empty row, not reached.
    static AchievementCell* create(AchievementVO* record);

    std::string getClassName() const override { return "AchievementCell"; }

    // Takes the record's title, depiction and flag and refreshes the labels.
    void updateCell(AchievementVO* record);

    // Nothing.
    void highlight();
    void unHighlight();
    void collectReward();
    void releaseTexture();

    // The status text and colour of a complete flag.
    static const char* statusText(long long complete);
    static engine::Color3B statusColor(long long complete);

    const std::string& getTitle() const { return m_title; }
    const std::string& getDepiction() const { return m_depiction; }
    long long getComplete() const { return m_complete; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::LabelTTF* getTitleLabel() const { return m_pTitleLabel; }
    engine::LabelTTF* getDepictionLabel() const { return m_pDepictionLabel; }
    engine::LabelTTF* getStatusLabel() const { return m_pStatusLabel; }

protected:
    AchievementCell() = default;

private:
    void setData(AchievementVO* record);
    void initView();
    void refreshLabels();

    std::string m_title;
    std::string m_depiction;
    long long m_complete = 0;
    engine::Sprite* m_pBackground = nullptr;
    engine::LabelTTF* m_pTitleLabel = nullptr;
    engine::LabelTTF* m_pDepictionLabel = nullptr;
    engine::LabelTTF* m_pStatusLabel = nullptr;
};
