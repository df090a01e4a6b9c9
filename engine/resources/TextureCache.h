#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

// Textures by key (the file name they were added under). Main thread only.
//
// Asynchronous loads complete on the main thread in a later frame: each
// request is posted to the MainThreadQueue, which the director drains once per
// frame, and is read and delivered there, in request order. Headless textures
// only need the image header, so no worker thread is involved. A load that
// fails under the strict policy logs its line and never calls back (as a
// device does when a picture cannot be decoded); the target is let go.
class TextureCache {
public:
    // Same type as the director's SEL_CallFuncO: void (Ref::*)(Ref*).
    using LoadedSelector = void (Ref::*)(Ref* texture);
    using LoadedCallback = std::function<void(Texture2D* texture)>;

    // What addImage does with a file that is not there or whose header is
    // broken (no PNG or JPEG, or one its format calls broken).
    enum class MissingPolicy {
        Strict,       // null and a log line, as on the device
        Placeholder,  // a texture of the placeholder size, logged once per name
    };

    static TextureCache* getInstance();

    // Loads through the search paths, or returns the cached texture.
    Texture2D* addImage(const std::string& filename);
    // A picture already in memory (an embedded image) under key; the cached
    // texture when the key is taken. Null when the bytes are no PNG or JPEG.
    Texture2D* addImageWithData(const std::string& key, const uint8_t* data, size_t length);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }

    // Loads in a later frame and then calls target->*selector(texture). The
    // target is retained until the call (or until the load fails or is cancelled).
    void addImageAsync(const std::string& filename, Ref* target, LoadedSelector selector);
    void addImageAsync(const std::string& filename, LoadedCallback callback);

    // While held, new asynchronous requests wait instead of being queued for
    // the next frame; releasing queues the waiting ones, in request order.
    // Turning the hold off releases them too.
    void setAsyncHold(bool hold);
    bool isAsyncHeld() const { return m_asyncHold; }
    void releaseHeldLoads();
    // Requests not delivered yet (held or queued).
    size_t pendingAsyncLoads() const { return m_asyncRequests.size(); }
    size_t heldAsyncLoads() const;
    // Forgets every undelivered request and lets go of their targets.
    void cancelAsyncLoads();

    void setMissingPolicy(MissingPolicy policy) { m_policy = policy; }
    MissingPolicy getMissingPolicy() const { return m_policy; }
    void setPlaceholderSize(int width, int height);
    // Forgets which missing names were already logged (for tests).
    void clearMissingLog() { m_missingLogged.clear(); }

private:
    struct AsyncRequest {
        std::string filename;
        RefPtr<Ref> target;
        LoadedSelector selector = nullptr;
        LoadedCallback callback;
        bool queued = false;
        bool cancelled = false;
    };

    TextureCache() = default;
    void enqueue(std::shared_ptr<AsyncRequest> request);
    void queueForNextFrame(const std::shared_ptr<AsyncRequest>& request);
    void completeAsync(const std::shared_ptr<AsyncRequest>& request);

    std::list<std::shared_ptr<AsyncRequest>> m_asyncRequests;
    bool m_asyncHold = false;
    std::map<std::string, RefPtr<Texture2D>> m_textures;
    MissingPolicy m_policy = MissingPolicy::Strict;
    int m_placeholderWidth = 64;
    int m_placeholderHeight = 64;
    std::map<std::string, bool> m_missingLogged;
};

}  // namespace engine
