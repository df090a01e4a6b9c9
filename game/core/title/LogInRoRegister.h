#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class Menu;
class Scene;
}  // namespace engine

// The account login layer of the title: account and password, kept on the
// device as the saved login (table t_login of "SetingSound.db", each value
// sealed by the platform's protected storage) for the next start.
class LogInRoRegister : public engine::Layer, public engine::EditBoxDelegate {
public:
    // Size of the buffers of loadAccount.
    static constexpr size_t kAccountBufferSize = 256;
    // Longest account, password or nickname, in characters.
    static constexpr int kMaxInputLength = 20;
    static constexpr int kEditBoxZ = 256;
    static constexpr int kWarningZ = 320;

    static engine::Scene* scene();
    static LogInRoRegister* create();

    bool init() override;
    std::string getClassName() const override { return "LogInRoRegister"; }

    // Buttons: enter the game, register, back to the home layer.
    void loginGame(engine::Ref* sender);
    void raoidGame(engine::Ref* sender);
    void backButton(engine::Ref* sender);

    // Replaces the saved login. Nothing is stored when the values cannot be
    // sealed.
    void saveAccount(const char* account, const char* password);
    // Reads the saved login into two buffers of kAccountBufferSize bytes.
    // 1 when both values are there (and then also fills the two boxes), else 0.
    int loadAccount(char* account, char* password);

    engine::EditBox* getAccountBox() const { return m_pAccountBox; }
    engine::EditBox* getPasswordBox() const { return m_pPasswordBox; }
    engine::Menu* getMenu() const { return m_pMenu; }

    // The edit boxes of the title's layers: 300 x 40 on "canClick.png",
    // "Arial-BoldMT" 24 in white, white placeholder, at most 20 characters,
    // single-line. A name box has the placeholder "Name:" and the return key
    // "done"; a password box "Password:" and hidden characters.
    static engine::EditBox* createNameBox(const engine::Point& position, engine::EditBoxDelegate* delegate);
    static engine::EditBox* createPasswordBox(const engine::Point& position, engine::EditBoxDelegate* delegate);
    // A warning dialog on `layer` at z-order 320, (0, 0), with the text.
    static void showWarning(engine::Node* layer, const char* text);

protected:
    friend struct engine::Factory;
    LogInRoRegister() = default;

private:
    engine::EditBox* m_pAccountBox = nullptr;
    engine::EditBox* m_pPasswordBox = nullptr;
    engine::Menu* m_pMenu = nullptr;
};
