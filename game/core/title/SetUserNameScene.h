#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class Menu;
class MenuItemImage;
class MenuItemToggle;
class Scene;
}  // namespace engine

// The nickname layer of the title: nickname, the lord's sex and a random
// name from the server.
class SetUserNameScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    enum {
        kManTag = 101,
        kWomanTag = 102,
    };
    // Values of the selected sex.
    enum {
        kSexWoman = 0,
        kSexMan = 1,
    };

    static engine::Scene* scene();
    static SetUserNameScene* create();
    ~SetUserNameScene() override;

    bool init() override;
    std::string getClassName() const override { return "SetUserNameScene"; }

    // Start: sends the nickname with the selected sex.
    void startGame(engine::Ref* sender);
    // Random name: asks the server for one of the selected sex.
    void getNewName(engine::Ref* sender);
    // Back to the home layer (its button is made but never shown).
    void backGame(engine::Ref* sender);
    // The man or woman toggle: it alone shows as selected.
    void setSex(engine::Ref* toggle);

    int getSex() const { return m_iSex; }
    engine::EditBox* getNameBox() const { return m_pNameBox; }
    engine::MenuItemImage* getStartButton() const { return m_pStartButton; }
    engine::MenuItemImage* getRandomButton() const { return m_pRandomButton; }
    engine::MenuItemImage* getBackButton() const { return m_pBackButton; }
    engine::MenuItemToggle* getManToggle() const { return m_pManToggle; }
    engine::MenuItemToggle* getWomanToggle() const { return m_pWomanToggle; }
    engine::Menu* getMenu() const { return m_pMenu; }

protected:
    friend struct engine::Factory;
    SetUserNameScene() = default;

private:
    engine::EditBox* m_pNameBox = nullptr;
    engine::MenuItemImage* m_pStartButton = nullptr;
    engine::MenuItemImage* m_pRandomButton = nullptr;
    engine::MenuItemImage* m_pBackButton = nullptr;  // retained: in no menu
    engine::MenuItemToggle* m_pManToggle = nullptr;
    engine::MenuItemToggle* m_pWomanToggle = nullptr;
    engine::Menu* m_pMenu = nullptr;
    int m_iSex = kSexWoman;
};
