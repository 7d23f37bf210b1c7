// Every texture loaded by name, shared by all who ask for the same name.
// Keys follow the retina key rule, so "x-hd.png" and "x.png" are one entry on
// a retina screen. Loads are synchronous or asynchronous (decoded on a loader
// thread, finished on the main thread in pumpAsync); mutable textures keep
// their pixels. Removing never frees a texture a node still holds: the cache
// only drops its own reference.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/render/Texture.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class TextureCache final {
public:
    using AsyncCallback = std::function<void(TextureRef texture)>;   // null on failure

    static TextureCache& shared();
    explicit TextureCache(FileUtils& files = FileUtils::shared());
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The key of a file name: on a retina screen every "-hd" leaves the last
    // path component, unless that component holds "-original", "_atlas" or
    // "-hd5" (then the name stays whole).
    static std::string keyForName(const std::string& name, bool retina);
    std::string keyFor(const std::string& name) const { return keyForName(name, m_files.isRetina()); }

    // Null when the file is missing or not a picture.
    TextureRef addImage(const std::string& file);
    // The callback runs on the main thread inside pumpAsync, also for names
    // already cached and for failures (with null). Never called re-entrantly.
    void addImageAsync(const std::string& file, AsyncCallback callback);
    // Main thread, once per frame: hands finished loads to their callbacks.
    // Returns how many callbacks ran.
    std::size_t pumpAsync();
    // Loads not yet handed back by pumpAsync.
    std::size_t pendingAsync() const;
    // Blocks until the loader thread has decoded everything queued (tests,
    // shutdown); callbacks still wait for pumpAsync.
    void waitForLoader();

    // Like addImage but the texture keeps readable, writable pixels. A name
    // already cached gives the cached texture whatever its kind; PVR names
    // give null.
    TextureRef addMutableImage(const std::string& file);

    TextureRef textureForKey(const std::string& file) const;
    void removeTexture(const TextureRef& texture);
    void removeTextureForKey(const std::string& file);
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const;

private:
    struct Job {
        std::string file;
        std::string key;
        AsyncCallback callback;
        std::optional<Image> image;   // filled by the loader
        bool cachedHit = false;
        bool decoded = false;
    };

    Result<Image> decodeFile(const std::string& file) const;
    // The shared cache finishes async loads in the director's frame hook and
    // empties the font, frame and texture caches on its purge; registered
    // again when the director was replaced.
    void hookIntoDirector(bool createDirector);
    void loaderLoop();
    TextureRef insertLocked(const std::string& key, Image image, bool keepPixels);

    FileUtils& m_files;
    mutable std::recursive_mutex m_mutex;   // the cache dictionary
    std::map<std::string, TextureRef> m_textures;

    mutable std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Job>> m_queue;     // waiting for the loader
    std::deque<std::shared_ptr<Job>> m_inFlight;  // in request order, until pumped
    bool m_stopping = false;
    bool m_loaderBusy = false;
    std::thread m_loader;
    std::weak_ptr<int> m_directorHook;
};

} // namespace engine
