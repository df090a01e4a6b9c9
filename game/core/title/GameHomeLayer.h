#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/IMEDelegate.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class LogInRoRegister;
class RegisterScene;
class SetUserNameScene;
class CBillboard;

// The title screen. scene() registers the layer in DataModel (title, scene
// id 111) and its destructor clears that with DataModel::clearTitle(this);
// showRecv gets the routed replies of the login requests.
//
// The account login, registration and nickname layers are made on first use
// and added at z-order 320; the show/hide pairs below switch between them.
class GameHomeLayer : public engine::Layer, public engine::IMEDelegate, public DDWarningProp {
public:
    // Tags and z-orders of the parts.
    enum {
        kBackgroundZ = -1,
        kHomeLayerZ = 0,
        kTestLabelZ = 1,
        kMenuZ = 4,
        kBillboardZ = 5,
        kSubLayerZ = 320,
    };

    static engine::Scene* scene();
    static GameHomeLayer* create();
    ~GameHomeLayer() override;

    bool init() override;
    std::string getClassName() const override { return "GameHomeLayer"; }

    virtual void showRecv(const char* text);

    // --- layer switching (show / hide)
    void showHomeLayer();
    void visibleHomeLayer();
    void showLoginLayer();
    void visibleLoginLayer();
    void showRegisterLayer();
    void visibleRegisterLayer();
    void showSetNameLayer();
    void visiblePetNameLayer();

    // Account-login button: the login layer in place of the home layer.
    void toLogIn(engine::Ref* sender);
    // Start button: the channel login in the channel builds, else the saved
    // login (startWithSavedLogin).
    void rapidToGame(engine::Ref* sender);
    // The start button of the builds without a channel login: logs in with
    // the saved login, or opens the login layer when there is none.
    void startWithSavedLogin();

    // Drops the title's pictures; called before the castle opens.
    void clearTextureCache();

    // Reply 1004: "a.b.c.d" against the client version. Compared in order,
    // major first; a missing part or one that is not a number counts as 0.
    enum class VersionVerdict {
        Current,     // the same or older: nothing to do
        NewBuild,    // only the fourth number is newer: upgrade offered
        NewVersion,  // one of the first three is newer: upgrade needed
    };
    static VersionVerdict checkVersion(const std::string& serverVersion);

    // DDWarningProp: nothing.
    void action(int button) override;
    // Touch is never enabled on this layer; a began touch is not claimed.
    bool ccTouchBegan(engine::Touch* touch) override;

    // IMEDelegate: nothing.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string getContentText() const override { return std::string(); }

    // --- parts (null until made, or where a picture is missing)
    engine::Layer* getHomeLayer() const { return m_pHomeLayer; }
    engine::MenuItemImage* getStartButton() const { return m_pStartButton; }
    engine::MenuItemImage* getLoginButton() const { return m_pLoginButton; }
    LogInRoRegister* getLoginLayer() const { return m_pLoginLayer; }
    RegisterScene* getRegisterLayer() const { return m_pRegisterLayer; }
    SetUserNameScene* getSetNameLayer() const { return m_pSetNameLayer; }
    engine::Sprite* getSpinner() const { return m_pSpinner; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::Sprite* getLogo() const { return m_pLogo; }
    // The notice board, also once it has closed (then it has no parent).
    CBillboard* getBillboard() const { return m_pBillboard; }

protected:
    friend struct engine::Factory;
    GameHomeLayer() = default;

private:
    void makeLoginLayer();
    void makeRegisterLayer();
    void makeSetNameLayer();
    void addSubLayer(engine::Layer* layer);
    void hideSpinner();
    // Login done: the castle hub.
    void enterCastle();
    void onVersion(const std::string& version);

    engine::MenuItemImage* m_pStartButton = nullptr;
    engine::MenuItemImage* m_pLoginButton = nullptr;
    engine::Layer* m_pHomeLayer = nullptr;
    LogInRoRegister* m_pLoginLayer = nullptr;
    RegisterScene* m_pRegisterLayer = nullptr;
    SetUserNameScene* m_pSetNameLayer = nullptr;
    engine::Sprite* m_pSpinner = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::Sprite* m_pLogo = nullptr;
    CBillboard* m_pBillboard = nullptr;  // retained: it may close before the title goes
    bool m_initialised = false;
};
