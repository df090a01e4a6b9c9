/*
 * Brings the game up in a fixed order: storage, picture policy and server address are set before
 * GameApplication::run() can need them. The storage and the application sit in function-local
 * statics so that they outlive start(); ProtectedStorage is handed only a bare pointer to the
 * storage.
 */
#include "host/HostGame.h"

#include <memory>

#include "engine/resources/TextureCache.h"
#include "game/core/app/GameApplication.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "host/HostRunner.h"
#include "platform/ProtectedStorage.h"
#include "platform/SealedFileStorage.h"

namespace {

std::unique_ptr<platform::SealedFileStorage>& storage() {
    static std::unique_ptr<platform::SealedFileStorage> s;
    return s;
}

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

bool HostGame::start(const HostOptions& options, std::ostream& out) {
    storage().reset(platform::SealedFileStorage::createInWritablePath());
    platform::ProtectedStorage::set(storage().get());
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    // Without an address in the options HttpPost keeps the one it has; the line printed next shows
    // whichever is in force.
    if (!options.serverUrl.empty()) HttpPost::setBaseUrl(options.serverUrl.c_str());
    out << "server: " << HttpPost::getBaseUrl() << "\n";

    application() = std::make_unique<GameApplication>();
    // A zero from run() counts as success.
    return application()->run() == 0;
}

void HostGame::printPlayerState(std::ostream& out) {
    out << "player: connected=" << (g_bConnectSuccesfull ? 1 : 0) << " usersn=\"" << g_szUserID << "\" name=\""
        << g_szPlayerName << "\" level=" << g_iPlayerLevel << " ingots=" << g_iYuanBao << " knife=" << g_iDaoBi
        << " prestige=" << g_iShengWang << "\n";
}
