/*
 * Keeps one texture per key and loads pictures on demand, reading only their size from the image
 * header. The asynchronous calls do not load by themselves: they put a request in m_asyncRequests
 * and post a job to the main thread queue, and that job later runs addImage and then calls back.
 * While the hold is on, new requests stay in the list without a job until releaseHeldLoads posts
 * them. Cancelling empties the list, which makes jobs already posted do nothing.
 */
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/resources/ImageHeader.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    auto found = m_textures.find(filename);
    // A placeholder is found here too, so a file that turns up later is not read until the entry
    // has been removed.
    if (found != m_textures.end()) return found->second.get();

    std::vector<uint8_t> data;
    int width = 0;
    int height = 0;
    const bool read = FileUtils::getInstance()->getFileData(filename, data);
    // A picture whose header is broken is no better than a missing one.
    const bool sized = read && readImageSize(data.data(), data.size(), width, height);
    if (!sized) {
        const char* why = read ? "unreadable image header" : "missing file";
        if (m_policy != MissingPolicy::Placeholder) {
            log("texture: %s: %s", why, filename.c_str());
            return nullptr;
        }
        // Removing textures does not clear m_missingLogged, so a name is logged once even if its
        // placeholder is made again.
        if (!m_missingLogged[filename]) {
            m_missingLogged[filename] = true;
            log("texture: %s, placeholder used: %s", why, filename.c_str());
        }
        width = m_placeholderWidth;
        height = m_placeholderHeight;
    }

    Texture2D* texture = Texture2D::create(filename, width, height);
    texture->setPlaceholder(!sized);
    m_textures[filename] = texture;
    return texture;
}

Texture2D* TextureCache::addImageWithData(const std::string& key, const uint8_t* data, size_t length) {
    if (key.empty()) return nullptr;
    auto found = m_textures.find(key);
    // An existing entry wins and the new bytes are not looked at; to replace a picture, remove its
    // key first.
    if (found != m_textures.end()) return found->second.get();
    int width = 0;
    int height = 0;
    if (!readImageSize(data, length, width, height)) {
        log("texture: unreadable image header: %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(key, width, height);
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto found = m_textures.find(key);
    return found == m_textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { m_textures.erase(key); }

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::addImageAsync(const std::string& filename, Ref* target, LoadedSelector selector) {
    auto request = std::make_shared<AsyncRequest>();
    request->filename = filename;
    request->target = target;
    request->selector = selector;
    enqueue(std::move(request));
}

void TextureCache::addImageAsync(const std::string& filename, LoadedCallback callback) {
    auto request = std::make_shared<AsyncRequest>();
    request->filename = filename;
    request->callback = std::move(callback);
    enqueue(std::move(request));
}

void TextureCache::enqueue(std::shared_ptr<AsyncRequest> request) {
    m_asyncRequests.push_back(request);
    if (!m_asyncHold) queueForNextFrame(request);
}

void TextureCache::queueForNextFrame(const std::shared_ptr<AsyncRequest>& request) {
    request->queued = true;
    // The list owns the request and the job only watches it, so a cancelled request is not kept
    // alive by its job. Once posted, a job runs even if the hold is set again before its turn.
    std::weak_ptr<AsyncRequest> weak = request;
    MainThreadQueue::getInstance()->post([this, weak]() {
        if (std::shared_ptr<AsyncRequest> r = weak.lock()) completeAsync(r);
    });
}

void TextureCache::completeAsync(const std::shared_ptr<AsyncRequest>& request) {
    auto it = std::find(m_asyncRequests.begin(), m_asyncRequests.end(), request);
    if (it == m_asyncRequests.end() || request->cancelled) return;
    // Off the list before the callback runs, so a callback that cancels all loads or adds new ones
    // does not touch the request in progress.
    m_asyncRequests.erase(it);

    // Keep both alive through the call even if the callback drops them.
    RefPtr<Ref> target = std::move(request->target);
    RefPtr<Texture2D> texture = addImage(request->filename);
    // A failed load ends the request without calling the selector or the callback.
    if (!texture) return;  // addImage has logged why
    if (target && request->selector) {
        (target.get()->*(request->selector))(texture.get());
    } else if (request->callback) {
        request->callback(texture.get());
    }
}

void TextureCache::setAsyncHold(bool hold) {
    m_asyncHold = hold;
    if (!hold) releaseHeldLoads();
}

void TextureCache::releaseHeldLoads() {
    for (const std::shared_ptr<AsyncRequest>& request : m_asyncRequests) {
        // Requests already queued are skipped; otherwise lifting the hold would post a second job
        // for them.
        if (!request->queued) queueForNextFrame(request);
    }
}

size_t TextureCache::heldAsyncLoads() const {
    size_t held = 0;
    for (const std::shared_ptr<AsyncRequest>& request : m_asyncRequests) {
        if (!request->queued) ++held;
    }
    return held;
}

void TextureCache::cancelAsyncLoads() {
    std::list<std::shared_ptr<AsyncRequest>> requests;
    // Resetting a target can destroy it, and its destructor may call into the cache. The member
    // list is therefore emptied first and the loop walks a local one.
    requests.swap(m_asyncRequests);
    for (const std::shared_ptr<AsyncRequest>& request : requests) {
        request->cancelled = true;
        request->target.reset();
        request->callback = nullptr;
    }
}

// Sizes that are not both positive are ignored. A new size applies to placeholders made from now
// on; those in the cache keep theirs.
void TextureCache::setPlaceholderSize(int width, int height) {
    if (width > 0 && height > 0) {
        m_placeholderWidth = width;
        m_placeholderHeight = height;
    }
}

}  // namespace engine
