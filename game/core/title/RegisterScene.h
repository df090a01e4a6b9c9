#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class Menu;
class Scene;
}  // namespace engine

// The registration layer of the title: account and the password twice.
class RegisterScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    static engine::Scene* scene();
    static RegisterScene* create();

    bool init() override;
    std::string getClassName() const override { return "RegisterScene"; }

    // Register button: checks the boxes, then sends the registration and
    // keeps account and password as the registered account.
    void raoidGame(engine::Ref* sender);
    // Back to the login layer.
    void backButton(engine::Ref* sender);

    engine::EditBox* getAccountBox() const { return m_pAccountBox; }
    engine::EditBox* getPasswordBox() const { return m_pPasswordBox; }
    engine::EditBox* getPasswordAgainBox() const { return m_pPasswordAgainBox; }
    engine::Menu* getMenu() const { return m_pMenu; }

protected:
    friend struct engine::Factory;
    RegisterScene() = default;

private:
    engine::EditBox* m_pAccountBox = nullptr;
    engine::EditBox* m_pPasswordBox = nullptr;
    engine::EditBox* m_pPasswordAgainBox = nullptr;
    engine::Menu* m_pMenu = nullptr;
};
