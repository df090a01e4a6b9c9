/*
 * Fits the gem bag into StorageScreen: the overrides name the list, build its cards and answer
 * taps, and the two public methods lead to the other bags. It differs from its neighbours in
 * holding a database handle for its whole life.
 */
#pragma once

#include <sqlite3.h>

#include <string>

#include "game/items/storage/StorageScreen.h"

namespace engine {
class Scene;
}

class CGemInformation;

// Storage, the gem bag: the player's gem stacks, described when tapped.
class CStorageGem : public StorageScreen {
public:
    static CStorageGem* create();
    static engine::Scene* scene();
    ~CStorageGem() override;

    std::string getClassName() const override { return "CStorageGem"; }

    void transToEquipmentStorage();
    void transToItemStorage();
    CGemInformation* getPopUp() const { return m_pPopUp; }

protected:
    friend struct engine::Factory;
    CStorageGem() = default;

    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    const char* listPath() const override { return "/?ct=info&ac=bs&usersn=%s"; }
    int listReply() const override { return 15; }
    void buildCards(const Json::Value& data) override;
    void makePopUp() override;
    void hidePopUp() override;
    void tap(const engine::Point& point) override;
    void switchTo(int tab) override;

private:
    CGemInformation* m_pPopUp = nullptr;
    // Owned by this screen: null until the first list is built, closed in the destructor.
    sqlite3* m_db = nullptr;
};
