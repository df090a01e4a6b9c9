#pragma once

namespace engine {
class Sprite;
}

// One entry of an encyclopedia grid. The icon is a child of the screen (null
// when its frame is missing from the sheet).
struct IllustrationInformation_Structure {
    engine::Sprite* m_pIcon = nullptr;
    int m_iID = 0;
    // Enemies only: false while the player has not met the enemy.
    bool m_bSeen = true;
};
