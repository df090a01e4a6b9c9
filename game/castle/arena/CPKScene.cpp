/*
 * Replays an arena fight from the rounds the server sends back. init shows a loading label and
 * schedules GetData, which sends the request; the reply passes through onRequestCompleted to
 * initialize_BattleField, which builds both sides, the round list and the banners and calls Fight
 * for the first round. From then on update polls the attacker's strike and return counters,
 * applies the damage and asks Fight for the next round once the attacker stands again. When no
 * playable round is left, or trans is called by the skip button, showResult adds the result layer.
 * The outcome and the reward are put in the globals g_iResult and g_iShengWangReward before that
 * layer is made.
 */
#include "game/castle/arena/CPKScene.h"

#include <climits>
#include <cstdio>

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/castle/arena/CPKResult.h"
#include "game/castle/heroes/CHero.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

struct KindSprite {
    int kind;
    const char* sprite;
};
const KindSprite kKindSprites[] = {
    {7469, "PangJuan"},   {7470, "LianPo"},  {7471, "WangJian"}, {7472, "JingKe"}, {7473, "LiMu"},
    {7474, "LinXiangRu"}, {7475, "TianDan"}, {7476, "ZhaoShe"},  {7477, "BaiQi"},  {7478, "WuQi"},
};

// |v|; INT_MIN, which names no kind, gives 0.
int magnitude(int v) { return v == INT_MIN ? 0 : v < 0 ? -v : v; }

// The text member `key` of `object`, or "".
std::string textMember(const Json::Value& object, const char* key) {
    std::string text;
    if (const Json::Value* value = JsonField::member(object, key)) JsonField::read(*value, text);
    return text;
}

// The nine integers of side `side` ("a" or "b") of member `key` of the data.
std::vector<int> sideValues(const Json::Value& data, const char* key, const char* side) {
    static const Json::Value kNone;
    const Json::Value* sides = JsonField::member(data, key);
    // A missing member yields no integers here, not an error, so a damaged reply gives an empty
    // side.
    std::vector<int> values = readArenaInts(textMember(sides ? *sides : kNone, side), CPKScene::kCells);
    // Padding to kCells lets buildSide index both lists by cell without checking their lengths.
    values.resize(CPKScene::kCells, 0);
    return values;
}

// The members "1", "2", ... of an object, as many as it has members.
template <class Each>
void forNumberedMembers(const Json::Value* object, Each each) {
    if (!object || !object->isObject()) return;
    // Counting by number keeps the rounds in order; iterating the object would visit "10" before
    // "2", as its keys are sorted as text. A gap costs entries at the end: with members "1" and
    // "3" the size is 2, so "1" and "2" are tried and "3" is not reached.
    const unsigned int count = object->size();
    for (unsigned int k = 1; k <= count; ++k) {
        if (const Json::Value* member = JsonField::member(*object, std::to_string(k).c_str())) each(*member);
    }
}

}  // namespace

Scene* CPKScene::scene() {
    Scene* scene = Scene::create();
    if (CPKScene* layer = CPKScene::create()) scene->addChild(layer);
    return scene;
}

CPKScene* CPKScene::create() { return createWithInit<CPKScene>(); }

CPKScene::~CPKScene() {
    m_player.clear();
    m_opponent.clear();
}

bool CPKScene::init() {
    if (!Layer::init()) return false;
    // The request waits for a scheduler tick, so init can finish and the scene can be put in place
    // before GetData runs.
    scheduleOnce(schedule_selector(CPKScene::GetData), 0);
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kLoadingZ);

    // The fight is charged when the scene is set up, before any reply. The opponent list
    // overwrites this figure with the server's own when it next loads.
    --g_iPKRemain;

    for (int kind = CHero::kFirstKind; kind <= CHero::kLastKind; ++kind) m_kinds[kind] = CHero::kindSpriteName(kind);
    RubbishBin* bin = RubbishBin::getInstance();
    if (Sprite* background = Sprite::create("PKScene_1.png")) {
        background->setAnchorPoint(Point(0, 0));
        background->setPosition(Point(0, 0));
        ScreenLayout::halveOnSmallWindowInPixels({background});
        addChild(background);
    }
    bin->addTexturePathToBin("PKScene_1.png");
    m_pCritical = Sprite::create("BaoJi_Pk.png");
    m_pDodge = Sprite::create("ShanBi_Pk.png");
    for (Sprite* mark : {m_pCritical, m_pDodge}) {
        if (!mark) continue;
        // The marks stay in the scene at opacity 0 and are reused for each strike; showMark moves
        // them and fades them in and out.
        mark->setOpacity(0);
        ScreenLayout::halveOnSmallWindowInPixels({mark});
        addChild(mark);
    }
    bin->addTexturePathToBin("BaoJi_Pk.png");
    bin->addTexturePathToBin("ShanBi_Pk.png");
    scheduleUpdate();
    return true;
}

void CPKScene::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParent();
        // Once removed, the label may be destroyed, so the pointer must not outlive it.
        m_pLoading = nullptr;
    }
    // The button appears before the reply is in; trans ignores it until the fight has started.
    MenuItemImage* skip =
        MenuItemImage::create("SuZhanSuJue.png", "SuZhanSuJue_click.png", this, menu_selector(CPKScene::trans));
    RubbishBin::getInstance()->addTexturePathToBin("SuZhanSuJue.png");
    RubbishBin::getInstance()->addTexturePathToBin("SuZhanSuJue_click.png");
    if (skip) {
        skip->setPosition(Point(480, 36));
        ScreenLayout::halveOnSmallWindowInPixels({skip});
        m_pSkipMenu = Menu::createWithItem(skip);
        m_pSkipMenu->setPosition(Point(0, 0));
        addChild(m_pSkipMenu);
    }
    m_playerCells.clear();
    m_opponentCells.clear();
    for (int i = 0; i < kCells; ++i) {
        m_playerCells.push_back(playerCell(i));
        m_opponentCells.push_back(opponentCell(i));
    }
    // The user id is encoded so that a character such as & cannot end the parameter early.
    // g_iOpponentID must already be set when this runs.
    const std::string path =
        "/?ct=pk&usersn=" + HttpPost::encodeQueryValue(g_szUserID) + "&pkid=" + std::to_string(g_iOpponentID);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CPKScene::onRequestCompleted), "td");
}

// Cells fill columns of three from the centre outwards, top to bottom. Cell 4 is column 1, row 1:
// x = 250 - 100 = 150 and y = 290 - 60 = 230. The opponent's cell 4 is at x = 810, its mirror
// image about x = 480.
Point CPKScene::playerCell(int i) { return Point(250 - 100 * (i / 3), 290 - 60 * (i % 3)); }

Point CPKScene::opponentCell(int i) { return Point(710 + 100 * (i / 3), 290 - 60 * (i % 3)); }

std::string CPKScene::spriteName(int kind) const {
    // find, unlike operator[], adds no empty entry for an unknown kind and works in a const
    // method.
    const auto found = m_kinds.find(kind);
    return found == m_kinds.end() ? std::string() : found->second;
}

void CPKScene::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    if (!HttpPost::readOkReply(text, kReplyId, m_reply)) return;
    // Building twice would add a second set of fighters and restart the rounds, so only the first
    // good reply counts.
    if (m_bBuilt) {
        log("CPKScene: a second fight reply ignored");
        return;
    }
    // An ok reply without data still builds a field: it has no fighters and no rounds, so Fight
    // returns false and the next update shows the result instead of leaving the scene waiting.
    static const Json::Value kNoData(Json::objectValue);
    const Json::Value* data = HttpPost::dataOrLog(m_reply, kReplyId);
    initialize_BattleField(data ? *data : kNoData);
}

void CPKScene::buildSide(const std::vector<int>& kinds, const std::vector<int>& hps, bool player) {
    static const std::vector<std::string> kSuffixes = {"_Stop", "_Attack", "_Run", "_Hurt"};
    for (int i = 0; i < kCells; ++i) {
        const std::string name = spriteName(kinds[i]);
        // A kind of 0 or less marks an empty cell; a kind without a sprite name is treated the
        // same way. Later cells keep their own positions.
        if (kinds[i] <= 0 || name.empty()) continue;
        std::vector<std::string> actions;
        for (const std::string& suffix : kSuffixes) actions.push_back(name + suffix);
        // The two vectors have four entries to match the four suffixes, one value for each action.
        CBaseCharacter* fighter =
            CBaseCharacter::Create(name, kinds[i], static_cast<float>(hps[i]), actions, std::vector<int>(4, 4),
                                   std::vector<float>(4, kFrameDelay), kMaxFrames, name);
        if (!fighter) continue;
        fighter->setSide(player ? CBaseCharacter::kSidePlayer : CBaseCharacter::kSideOpponent);
        fighter->setPosition(player ? m_playerCells[i] : m_opponentCells[i]);
        // Only the body and the bar become children of the scene, each separately, which is why
        // update removes the bar of a beaten fighter itself. The fighter is held by the vector it
        // is put in below.
        addChild(fighter->getBody());
        if (fighter->getHPBar()) addChild(fighter->getHPBar());
        if (player) {
            fighter->PlayAction("_Stopright", true);
            m_player.emplace_back(fighter);
        } else {
            fighter->PlayAction("_Stopleft", true);
            m_opponent.emplace_back(fighter);
        }
    }
}

void CPKScene::initialize_BattleField(const Json::Value& data) {
    m_bBuilt = true;
    // The cells normally come from GetData; this covers a call made without it, since buildSide
    // indexes them directly.
    if (m_playerCells.size() < static_cast<size_t>(kCells)) {
        m_playerCells.clear();
        m_opponentCells.clear();
        for (int i = 0; i < kCells; ++i) {
            m_playerCells.push_back(playerCell(i));
            m_opponentCells.push_back(opponentCell(i));
        }
    }
    // Member "1" holds the kinds and "2" the hit points, each split into "a" for the player and
    // "b" for the opponent. Both sides must stand before Fight looks for them.
    buildSide(sideValues(data, "1", "a"), sideValues(data, "2", "a"), true);
    buildSide(sideValues(data, "1", "b"), sideValues(data, "2", "b"), false);

    m_rounds.clear();
    forNumberedMembers(JsonField::member(data, "3"), [this](const Json::Value& member) {
        std::string text;
        if (JsonField::read(member, text)) m_rounds.push_back(FightRound_Structure::fromText(text));
    });
    // Cleared first, so that a reply lacking either member does not carry over the values of the
    // previous fight.
    g_iResult = 0;
    g_iShengWangReward = 0;
    if (const Json::Value* result = JsonField::member(data, "5")) JsonField::read(*result, g_iResult);
    if (const Json::Value* reward = JsonField::member(data, "6")) JsonField::read(*reward, g_iShengWangReward);
    m_achievements.clear();
    forNumberedMembers(JsonField::member(data, "7"), [this](const Json::Value& member) {
        std::string text;
        if (JsonField::read(member, text)) m_achievements.push_back(text);
    });
    addBanners();

    // The two pictures have different cell sizes, so the file and the sizes must change together.
    if (g_bRetinaDisplay) {
        m_pNumber = LabelAtlas::create("0", "Number.png", 36, 38, '0');
    } else {
        m_pNumber = LabelAtlas::create("0", "Number_Small.png", 18, 18, '0');
    }
    if (m_pNumber) {
        m_pNumber->setOpacity(0);
        m_pNumber->setAnchorPoint(Point(0, 0.5f));
        ScreenLayout::halveOnSmallWindowInPixels({m_pNumber});
        addChild(m_pNumber);
    }
    m_bStarted = true;
    // With nothing to play, m_bDone is set at once and the next update shows the result.
    if (!Fight()) m_bDone = true;
}

CBaseCharacter* CPKScene::findFighter(const std::vector<RefPtr<CBaseCharacter>>& side, int kind) const {
    // The first match wins, so a second fighter of the same kind on one side would not be found.
    for (const RefPtr<CBaseCharacter>& fighter : side)
        if (fighter->getKind() == kind) return fighter.get();
    return nullptr;
}

bool CPKScene::Fight() {
    // A round naming a fighter that is not on the field, or one already
    // beaten, cannot be played: it is passed over.
    while (m_iRound < m_rounds.size()) {
        // The index moves on before the round is checked, so a skipped round is used up and the
        // loop is sure to end.
        const FightRound_Structure round = m_rounds[m_iRound++];
        CBaseCharacter* attacker = nullptr;
        CBaseCharacter* target = nullptr;
        // The sign tells who strikes. (7469, -7472) is the player's 7469 hitting the opponent's
        // 7472; (-7469, 7472) is the opponent's 7472 hitting the player's 7469, so in the second
        // case the two fields swap roles. A zero finds nobody, as buildSide places no kind below
        // 1.
        if (round.attacker > 0) {
            attacker = findFighter(m_player, round.attacker);
            target = findFighter(m_opponent, magnitude(round.target));
        } else {
            attacker = findFighter(m_opponent, round.target);
            target = findFighter(m_player, magnitude(round.attacker));
        }
        if (!attacker || !target || attacker->getHP() <= 0 || target->getHP() <= 0) {
            log("CPKScene: round %d (%d, %d) skipped", static_cast<int>(m_iRound), round.attacker, round.target);
            continue;
        }
        m_current = round;
        m_pAttacker = attacker;
        m_pTarget = target;
        // The counters are noted before the attack begins, so that update sees the first change
        // after this point as belonging to this round.
        m_iLastStrikes = attacker->getStrikes();
        m_iLastReturns = attacker->getReturns();
        attacker->attackTarget(target);
        return true;
    }
    return false;
}

void CPKScene::showMark(Node* mark, const Point& at) {
    if (!mark) return;
    mark->setPosition(at);
    // A fade from an earlier strike may still be running, as one lasts 0.15 + 0.45 = 0.6 seconds;
    // without the stop both would drive the opacity.
    mark->stopAllActions();
    mark->setOpacity(0);
    mark->runAction(Sequence::create(FadeIn::create(kMarkFadeIn), FadeOut::create(kMarkFadeOut)));
}

void CPKScene::strike() {
    const Point at = m_pTarget->getBody()->getPosition();
    // Damage of 0 or less counts as a dodge. The number is set only for positive damage, as its
    // atlas begins at '0' and has no cell for a minus sign. For a target at (710, 290) the number
    // goes to (710, 350) and the critical mark to (650, 350).
    if (m_current.damage > 0) {
        if (m_pNumber) m_pNumber->setString(std::to_string(m_current.damage));
        showMark(m_pNumber, Point(at.x, at.y + kMarkLift));
        if (m_current.critical != 0) showMark(m_pCritical, Point(at.x - kMarkLift, at.y + kMarkLift));
    } else {
        showMark(m_pDodge, Point(at.x, at.y + kMarkLift));
    }
    m_pTarget->takeDamage(static_cast<float>(m_current.damage));
}

void CPKScene::update(float /*dt*/) {
    if (!m_bStarted) return;
    // The strike and the turn back of the round under way.
    if (m_pAttacker) {
        // A changed counter stands for an event since the last frame; storing the new value makes
        // the strike land once however many frames the animation lasts. The strike comes before
        // the return check so that its damage counts if both fall in one frame.
        if (m_pAttacker->getStrikes() != m_iLastStrikes) {
            m_iLastStrikes = m_pAttacker->getStrikes();
            strike();
        }
        if (m_pAttacker->getReturns() != m_iLastReturns) {
            m_iLastReturns = m_pAttacker->getReturns();
            // A beaten target falls only when the attacker turns back. This has to happen before
            // Fight below, which replaces m_pTarget and would leave the beaten fighter standing.
            if (m_pTarget->getHP() <= 0 && !m_pTarget->isDying()) {
                m_pTarget->Die();
                if (m_pTarget->getHPBar()) m_pTarget->getHPBar()->removeFromParent();
            }
        }
    }
    // The next round waits for the attacker to stand again, so rounds do not overlap.
    if (!m_bDone && m_pAttacker && m_pAttacker->isStanding()) {
        if (!Fight()) m_bDone = true;
    }
    // Comparing with the previous frame makes this fire once, on the first update that finds the
    // fight done.
    if (m_bDone && !m_bLastDone) showResult();
    m_bLastDone = m_bDone;
    m_bLastAttacking = m_pAttacker && m_pAttacker->isAttacking();
}

void CPKScene::trans(Ref* /*sender*/) {
    if (!m_bStarted) return;
    // Stops update, so no further round or strike is played behind the result. A second tap then
    // ends at the check above.
    m_bStarted = false;
    showResult();
}

void CPKScene::showResult() {
    // One result a fight: its layer adds the prestige.
    if (m_pResult) return;
    m_pResult = CPKResult::create();
    ++m_iResultsMade;
    if (m_pResult) addChild(m_pResult, kResultZ);
    popUpBanners();
}

void CPKScene::addBanners() {
    m_banners.clear();
    for (size_t k = 0; k < m_achievements.size(); ++k) {
        CAchievementPopUp* banner = CAchievementPopUp::Create(m_achievements[k].c_str());
        if (!banner) continue;
        // The slot follows the position in the list, so a banner that could not be made leaves its
        // slot empty.
        banner->setPosition(CAchievementPopUp::slot(static_cast<int>(k)));
        banner->addTo(this);
        m_banners.emplace_back(banner);
    }
}

void CPKScene::popUpBanners() {
    // The banners were made with the field and wait in their slots until the result is shown.
    for (const RefPtr<CAchievementPopUp>& banner : m_banners) banner->PopUp();
}
