/*
 * Builds the title screen and takes the player from it into the castle scene. init sets up the
 * music, background, buttons, spinner and billboard; the button handlers then open the login layer
 * or start a login. Server replies reach showRecv as JSON text, and their id decides whether to
 * send another request, switch layers, compare versions or replace the scene. The login, register
 * and name layers are created on first use, kept as children and shown or hidden as needed.
 */
#include "game/core/title/GameHomeLayer.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/castle/notice/CBillboard.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/audio/FFSoundManager.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/channel/ppSKDController.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/LogInRoRegister.h"
#include "game/core/title/RegisterScene.h"
#include "game/core/title/SetUserNameScene.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/layout/ScreenLayout.h"
#include "platform/ProtectedStorage.h"

using namespace engine;

namespace {

// The images init loads for this screen. clearTextureCache uses these names as cache keys, so they
// must match the names passed to create.
const char* const kTitleTextures[] = {
    "DengLu_bj.jpg",
    "logo.png",
    "loading.png",
    "KaiShiYouXi_button.png",
    "KaiShiYouXi_button_click.png",
    "ZhangHaoDengLu_button.png",
    "ZhangHaoDengLu_button_click.png",
};

// Background music in a loop, paused at once while the music switch is off.
void playBackgroundMusic(const char* file) {
    FFSoundManager* sound = FFSoundManager::getIntance();
    sound->playBackGoundByName(file);
    if (!DDPlayMusic::getIntance()->isMusicOn()) sound->pauseBgMu();
}

// The leading decimal digits of a version part; none gives 0.
int versionPart(const std::string& part) {
    long long value = 0;
    size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || part[i] == '\t')) ++i;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = value * 10 + (part[i] - '0');
        // Checked after each digit, so value stays far below the long long limit however many
        // digits the part has.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::vector<int> versionParts(const std::string& version) {
    // Missing or empty parts count as 0 and parts after the fourth are ignored: "1.2" gives 1, 2,
    // 0, 0 and "1..3" gives 1, 0, 3, 0.
    std::vector<int> parts(4, 0);
    size_t start = 0;
    for (int i = 0; i < 4 && start <= version.size(); ++i) {
        const size_t dot = version.find('.', start);
        parts[i] = versionPart(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

// --- making

Scene* GameHomeLayer::scene() {
    Scene* scene = Scene::create();
    if (GameHomeLayer* layer = GameHomeLayer::create()) {
        scene->addChild(layer);
        // Pairs with the clearTitle call in the destructor.
        DataModel::getModel()->setTitle(layer);
    }
    return scene;
}

GameHomeLayer* GameHomeLayer::create() { return engine::createWithInit<GameHomeLayer>(); }

GameHomeLayer::~GameHomeLayer() {
    // A layer whose base init failed never started the title music, so it must not change the
    // track when it is destroyed.
    if (m_initialised) {
        FFSoundManager::getIntance()->stopBgMu();
        playBackgroundMusic("BGM10002.mp3");
    }
    // Balances the retain in init.
    if (m_pBillboard) m_pBillboard->release();
    DataModel::getModel()->clearTitle(this);
}

bool GameHomeLayer::init() {
    if (!Layer::init()) return false;
    m_initialised = true;

    playBackgroundMusic("BGM10001.mp3");

    const Point middle = ScreenLayout::windowMiddle();
    m_pBackground = Sprite::create("DengLu_bj.jpg");
    // A sprite that could not be created is left out and the rest of the screen is still built;
    // later code therefore tests these members before use.
    if (m_pBackground) {
        m_pBackground->setPosition(middle);
        ScreenLayout::halveOnSmallFrame({m_pBackground});
        addChild(m_pBackground, kBackgroundZ);
    }
    m_pLogo = Sprite::create("logo.png");
    if (m_pLogo) {
        m_pLogo->setAnchorPoint(Point(0.5f, 0.5f));
        m_pLogo->setPosition(middle);
        ScreenLayout::halveOnSmallFrame({m_pLogo});
        addChild(m_pLogo);
    }

    // Both buttons live under this layer, so hiding it hides them together. showRecv also reads
    // its visibility to tell which screen is up.
    m_pHomeLayer = Layer::create();
    addChild(m_pHomeLayer, kHomeLayerZ);
    Menu* menu = Menu::create();
    menu->setPosition(Point(0.0f, 0.0f));
    // In a channel build the start button moves from x 290 to 480 and the login button is created
    // but hidden, because rapidToGame hands the login to the channel's controller.
    const bool channelBuild = g_b360Version || g_bPPVersion;
    m_pStartButton = MenuItemImage::create("KaiShiYouXi_button.png", "KaiShiYouXi_button_click.png", this,
                                           menu_selector(GameHomeLayer::rapidToGame));
    if (m_pStartButton) {
        m_pStartButton->setPosition(channelBuild ? Point(480, 260) : Point(290, 260));
        ScreenLayout::halveOnSmallFrame({m_pStartButton});
        menu->addChild(m_pStartButton);
    }
    m_pLoginButton = MenuItemImage::create("ZhangHaoDengLu_button.png", "ZhangHaoDengLu_button_click.png", this,
                                           menu_selector(GameHomeLayer::toLogIn));
    if (m_pLoginButton) {
        m_pLoginButton->setPosition(Point(670, 260));
        m_pLoginButton->setVisible(!channelBuild);
        ScreenLayout::halveOnSmallFrame({m_pLoginButton});
        menu->addChild(m_pLoginButton);
    }
    m_pHomeLayer->addChild(menu, kMenuZ);

    if (platform::ProtectedStorage* storage = platform::ProtectedStorage::get()) {
        std::string saved;
        if (!storage->load("user.txt", saved)) storage->save("user.txt", "");
    }

    CConnectServer::create();

    m_pSpinner = Sprite::create("loading.png");
    if (m_pSpinner) {
        m_pSpinner->setPosition(middle);
        // The z order follows the window height: a height of 640 gives 639.
        addChild(m_pSpinner, static_cast<int>(Director::getInstance()->getWinSize().height) - 1);
        // Half a turn per second without end. hideSpinner just hides the sprite, so it can be
        // shown again later with the action still attached.
        m_pSpinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 180.0f)));
    }

    m_pBillboard = CBillboard::create();
    if (m_pBillboard) {
        // The extra reference keeps the pointer valid even if the billboard is removed from this
        // layer before the destructor runs.
        m_pBillboard->retain();
        m_pBillboard->setPosition(Point(0.0f, 0.0f));
        addChild(m_pBillboard, kBillboardZ);
    }

    if (g_bTestFlag) {
        if (LabelTTF* label = LabelTTF::create("佩洛瓦出品，仅供测试", "Arial-BoldMT", 30.0f)) {
            label->setAnchorPoint(Point(0.0f, 0.0f));
            label->setPosition(Point(360, 540));
            addChild(label, kTestLabelZ);
        }
    }
    return true;
}

// --- layer switching

void GameHomeLayer::addSubLayer(Layer* layer) {
    // Null means that creating the sub-layer failed. The member then stays null, so the next show
    // call tries again.
    if (!layer) return;
    layer->setPosition(Point(0.0f, 0.0f));
    addChild(layer, kSubLayerZ);
}

void GameHomeLayer::makeLoginLayer() {
    // Keeps to one login layer, which startWithSavedLogin may already have created.
    if (m_pLoginLayer) return;
    m_pLoginLayer = LogInRoRegister::create();
    addSubLayer(m_pLoginLayer);
}

void GameHomeLayer::makeRegisterLayer() {
    if (m_pRegisterLayer) return;
    m_pRegisterLayer = RegisterScene::create();
    addSubLayer(m_pRegisterLayer);
}

void GameHomeLayer::makeSetNameLayer() {
    if (m_pSetNameLayer) return;
    m_pSetNameLayer = SetUserNameScene::create();
    addSubLayer(m_pSetNameLayer);
}

void GameHomeLayer::showHomeLayer() {
    if (m_pHomeLayer) m_pHomeLayer->setVisible(true);
}

// Hides the layer, as do the other methods here whose names start with "visible"; the "show"
// methods are their counterparts.
void GameHomeLayer::visibleHomeLayer() {
    if (m_pHomeLayer) m_pHomeLayer->setVisible(false);
}

void GameHomeLayer::showLoginLayer() {
    makeLoginLayer();
    if (!m_pLoginLayer) return;
    // Brings the layer back from the off-screen place that startWithSavedLogin may have given it.
    m_pLoginLayer->setPosition(Point(0.0f, 0.0f));
    m_pLoginLayer->setVisible(true);
}

void GameHomeLayer::visibleLoginLayer() {
    if (m_pLoginLayer) m_pLoginLayer->setVisible(false);
}

void GameHomeLayer::showRegisterLayer() {
    makeRegisterLayer();
    if (!m_pRegisterLayer) return;
    m_pRegisterLayer->setPosition(Point(0.0f, 0.0f));
    m_pRegisterLayer->setVisible(true);
}

void GameHomeLayer::visibleRegisterLayer() {
    if (m_pRegisterLayer) m_pRegisterLayer->setVisible(false);
}

void GameHomeLayer::showSetNameLayer() {
    makeSetNameLayer();
    if (!m_pSetNameLayer) return;
    m_pSetNameLayer->setPosition(Point(0.0f, 0.0f));
    m_pSetNameLayer->setVisible(true);
}

void GameHomeLayer::visiblePetNameLayer() {
    if (m_pSetNameLayer) m_pSetNameLayer->setVisible(false);
}

// --- buttons

void GameHomeLayer::toLogIn(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    showLoginLayer();
    visibleHomeLayer();
}

void GameHomeLayer::rapidToGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Tested first, so this branch wins if both channel flags are set. It is also the one that
    // shows the spinner again while the login runs.
    if (g_bPPVersion) {
        if (m_pSpinner) m_pSpinner->setVisible(true);
        ppSKDController::sharedInstance()->loginPressDown();
    } else if (g_b360Version) {
        Q360SDKController::getInstance()->logInGame();
    } else {
        startWithSavedLogin();
    }
}

void GameHomeLayer::startWithSavedLogin() {
    // loadAccount belongs to the login layer, so the layer has to exist even when a saved account
    // lets the player in without seeing it.
    if (!m_pLoginLayer) {
        m_pLoginLayer = LogInRoRegister::create();
        if (m_pLoginLayer) {
            // Off screen, one window width to the left, until it is shown.
            m_pLoginLayer->setPosition(Point(-Director::getInstance()->getWinSize().width, 0.0f));
            addChild(m_pLoginLayer, kSubLayerZ);
        }
    }
    // Both buffers start uninitialised and are read only after loadAccount has returned true.
    char account[LogInRoRegister::kAccountBufferSize];
    char password[LogInRoRegister::kAccountBufferSize];
    if (m_pLoginLayer && m_pLoginLayer->loadAccount(account, password)) {
        CConnectServer::sharedConnectServer()->LogIn(account, password);
    } else {
        showLoginLayer();
        visibleHomeLayer();
    }
}

void GameHomeLayer::clearTextureCache() {
    // The loop runs over the addresses of the members so that each can be nulled after its sprite
    // is removed. hideSpinner and rapidToGame test m_pSpinner and would otherwise use a stale
    // pointer.
    for (Sprite** part : {&m_pSpinner, &m_pBackground, &m_pLogo}) {
        if (*part) removeChild(*part, true);
        *part = nullptr;
    }
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name : kTitleTextures) cache->removeTextureForKey(name);
}

// --- replies

GameHomeLayer::VersionVerdict GameHomeLayer::checkVersion(const std::string& serverVersion) {
    const std::vector<int> server = versionParts(serverVersion);
    const int client[4] = {g_nVersion1, g_nVersion2, g_nVersion3, g_nVersion4};
    for (int i = 0; i < 4; ++i) {
        if (server[i] > client[i]) return i < 3 ? VersionVerdict::NewVersion : VersionVerdict::NewBuild;
        if (server[i] < client[i]) return VersionVerdict::Current;
    }
    return VersionVerdict::Current;
}

void GameHomeLayer::onVersion(const std::string& version) {
    const VersionVerdict verdict = checkVersion(version);
    // A change in the first three parts ends here, with the box shown and the spinner not hidden.
    if (verdict == VersionVerdict::NewVersion) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindNewVersion);
        box->setWarningString("游戏有新版本，请升级");
        return;
    }
    // A change in the fourth part alone just asks; the code goes on to hide the spinner and enable
    // the buttons, so play can continue.
    if (verdict == VersionVerdict::NewBuild) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 2, myPopUpMenu::kKindNewVersion);
        box->setWarningString("游戏有新版本，是否升级？");
    }
    hideSpinner();
    if (m_pStartButton) m_pStartButton->setEnabled(true);
    if (m_pLoginButton) m_pLoginButton->setEnabled(true);
}

void GameHomeLayer::hideSpinner() {
    if (m_pSpinner) m_pSpinner->setVisible(false);
}

void GameHomeLayer::enterCastle() {
    // Done before CMyCastle::scene(), so the title's images have left the cache by the time the
    // castle is built.
    clearTextureCache();
    if (Scene* castle = CMyCastle::scene()) Director::getInstance()->replaceScene(castle);
}

void GameHomeLayer::showRecv(const char* text) {
    // The server client has already built the reply and written the login;
    // only the few members read here are taken from the text, so a login
    // reply is parsed once.
    if (!text) return;
    const char* end = text + std::strlen(text);
    // These values index members in the order of the path list given to parseMembers, so a new
    // entry must go at the same position in both, before kCount.
    enum { kCode, kId, kUsername, kVersion, kCount };
    Json::Value members[kCount];
    if (!JsonField::parseMembers(text, end, {{"code"}, {"id"}, {"data", "username"}, {"data", "version"}}, members))
        return;
    int code = 0;
    int id = 0;
    // Both numbers must be readable and code must be 200; any other reply is dropped here and
    // leaves the screen as it is.
    if (!HttpPost::readNumber(members[kCode], code) || !HttpPost::readNumber(members[kId], id) || code != 200) return;
    CConnectServer* server = CConnectServer::sharedConnectServer();

    switch (id) {
    case 1: HttpPost::getInstance()->send("/pp.php?ac=update", nullptr, nullptr, "td"); break;
    // Continues with a login using the registered account and password held by the server client,
    // so the player need not type them again.
    case 2: server->LogIn(server->getRegisteredAccount().c_str(), server->getRegisteredPassword().c_str()); break;
    case 3: {
        hideSpinner();
        // A layer that was never created counts as hidden. With home and login both hidden, the
        // register layer gives way to the name layer; if either is visible, the castle opens. Only
        // the visible flag matters, not the position, so being parked off screen does not by
        // itself make the login layer hidden.
        const bool homeHidden = !m_pHomeLayer || !m_pHomeLayer->isVisible();
        const bool loginHidden = !m_pLoginLayer || !m_pLoginLayer->isVisible();
        if (homeHidden && loginHidden) {
            visibleRegisterLayer();
            showSetNameLayer();
        } else {
            enterCastle();
        }
        break;
    }
    case 97: enterCastle(); break;
    case 98: {
        // In this reply data is itself a string, not an object with username and version, so it is
        // read by a separate parse.
        Json::Value data;
        if (!JsonField::parseMember(text, end, {"data"}, data) || !data.isString()) break;
        const std::string name = data.asString();
        // The box can be filled only once the name layer exists; before that the name is dropped.
        if (m_pSetNameLayer && m_pSetNameLayer->getNameBox()) {
            m_pSetNameLayer->getNameBox()->setText(name);
            m_pSetNameLayer->getNameBox()->setPlaceHolder(name);
        }
        break;
    }
    case 99:
        visibleHomeLayer();
        showSetNameLayer();
        break;
    case 1001:
    case 1401: {
        hideSpinner();
        std::string name;
        JsonField::read(members[kUsername], name);
        // An account that already has a name enters the castle; one without it is sent to the name
        // layer first.
        if (!name.empty()) {
            enterCastle();
        } else {
            visibleHomeLayer();
            showSetNameLayer();
        }
        break;
    }
    case 1004: {
        std::string version;
        JsonField::read(members[kVersion], version);
        onVersion(version);
        break;
    }
    // Other ids change nothing on this screen.
    default: break;
    }
}

// --- listeners that do nothing

void GameHomeLayer::action(int /*button*/) {}

bool GameHomeLayer::ccTouchBegan(Touch* /*touch*/) { return false; }

void GameHomeLayer::insertText(const std::string& /*text*/) {}

void GameHomeLayer::deleteBackward() {}
