/*
 * Fits the equipment bag into StorageScreen through overrides: some describe the list and the
 * look, others build the cards and react to taps, sales and tab changes. The public methods add a
 * piece, close gaps and lead to the two other bags. The three pointers start as null and are
 * filled during set-up, so callers of the getters must allow for null.
 */
#pragma once

#include <string>

#include "game/items/storage/StorageScreen.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class CEquipmentInfomation;
class StorageCover_Equipment;

// Storage, the equipment bag: the pieces nobody wears; a tapped piece can be
// sold. The entry screen of storage.
class CStorageEquipment : public StorageScreen {
public:
    // Upper limit for the pieces built from one list; buildCards drops the rest.
    static constexpr int kCapacity = 60;

    static CStorageEquipment* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CStorageEquipment"; }

    // The last six values are three sockets, each a kind followed by its quality.
    void AddItem(int id, const std::string& icon, const std::string& name, int type, int quality,
                 const std::string& text, int extra, int level, int price, int stat1, int stat2, int socket1Kind,
                 int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind, int socket3Quality);
    void sorInverntory();
    void transToGemStorage();
    void transToItemStorage();

    CEquipmentInfomation* getPopUp() const { return m_pPopUp; }
    StorageCover_Equipment* getCover() const { return m_pCover; }
    engine::Sprite* getSaleTip() const { return m_pSaleTip; }

protected:
    friend struct engine::Factory;
    CStorageEquipment() = default;
    bool init() override;

    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    const char* listPath() const override { return "/?ct=info&ac=equipment&usersn=%s&id=1"; }
    int listReply() const override { return 8; }
    void buildCards(const Json::Value& data) override;
    void makePopUp() override;
    void hidePopUp() override;
    void tap(const engine::Point& point) override;
    void frameStep() override;
    void switchTo(int tab) override;
    void moveExtras(float dx) override;
    void settleExtras(float duration) override;

private:
    // Added as a child of this screen, which keeps it alive; the pointer holds no reference of its
    // own. The same goes for the cover.
    CEquipmentInfomation* m_pPopUp = nullptr;
    StorageCover_Equipment* m_pCover = nullptr;
    engine::Sprite* m_pSaleTip = nullptr;
};
