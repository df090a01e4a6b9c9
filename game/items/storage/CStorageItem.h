#pragma once

#include <json/json.h>

#include <string>

#include "game/items/storage/StorageScreen.h"

namespace engine {
class LabelTTF;
class Scene;
}  // namespace engine

class CConsumable;
class CConsumableInformation;

// Storage, the item bag: chests, keys, tokens and gift packs. A used item
// announces what it gave and the bag and balances follow.
class CStorageItem : public StorageScreen {
public:
    static CStorageItem* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CStorageItem"; }

    void sorInverntory();
    void add_PopUpLabel(const std::string& label, int line);
    void remove_PopUpLabel(engine::Node* label);
    static std::string getGem(int kind, int quality, int count);
    void transToEquipmentStorage();
    void transToGemStorage();

    CConsumableInformation* getPopUp() const { return m_pPopUp; }
    CConsumable* cardOf(int id) const;

protected:
    friend struct engine::Factory;
    CStorageItem() = default;

    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    const char* listPath() const override { return "/?ct=info&ac=special&usersn=%s"; }
    int listReply() const override { return 35; }
    void buildCards(const Json::Value& data) override;
    void makePopUp() override;
    void hidePopUp() override;
    void tap(const engine::Point& point) override;
    void frameStep() override;
    void switchTo(int tab) override;

private:
    void applyUse(CConsumable* used, const Json::Value& data);
    // Adds sum to the card of the id, or a new card; its name.
    std::string receive(int id, int sum);
    void dropCard(CConsumable* card);

    CConsumableInformation* m_pPopUp = nullptr;
};
