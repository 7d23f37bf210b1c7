/*
 * Loads pictures by name into shared textures, either at once or through a loader thread. A
 * synchronous load looks up, decodes and inserts under m_mutex. An asynchronous one puts a job in
 * m_inFlight and, unless the name is cached, in m_queue; the loader decodes it, and pumpAsync
 * later inserts the texture and runs the callback. The loader never touches the texture map.
 * m_mutex guards that map and m_jobMutex the job state; the two are taken one after the other,
 * never nested, and new code should keep to that.
 */
#include "engine/render/TextureCache.h"

#include "engine/nodes/BMFont.h"
#include "engine/base/Director.h"
#include "engine/base/EngineLog.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Names that keep their "-hd" in the key: a tall-phone variant would
// otherwise lose part of its own suffix and become another picture's name.
constexpr const char* kKeepWholeMarkers[] = {"-original", "_atlas", "-hd5"};
constexpr const char* kRetinaSuffix = "-hd";
constexpr const char* kPvrEndings[] = {".pvr", ".pvr.gz", ".pvr.ccz"};

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    // Keeps the start of the compared range from falling before the string.
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - tail.size(), [](char a, char b) {
        // The casts matter: tolower is undefined for negative char values other than EOF.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

TextureCache& TextureCache::shared()
{
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache(FileUtils& files) : m_files(files) {}

TextureCache::~TextureCache()
{
    {
        std::lock_guard lock(m_jobMutex);
        // Set under the mutex, so the loader cannot miss the wake-up between testing its condition
        // and going to sleep.
        m_stopping = true;
    }
    m_jobReady.notify_all();
    // The loader uses this object's members, so it must end first. A decode under way is finished;
    // jobs still queued are dropped and their callbacks never run.
    if (m_loader.joinable()) m_loader.join();
}

std::string TextureCache::keyForName(const std::string& name, bool retina)
{
    if (!retina) return name;
    const std::string dir = FileUtils::directoryOf(name);
    std::string last = FileUtils::lastPathComponent(name);
    for (const char* marker : kKeepWholeMarkers)
        if (last.find(marker) != std::string::npos) return name;
    const std::string suffix = kRetinaSuffix;
    // Each search resumes where the last cut was made, so a suffix formed by joining the two sides
    // stays: "a-h-hdd" becomes "a-hd", not "a".
    for (auto pos = last.find(suffix); pos != std::string::npos; pos = last.find(suffix, pos))
        last.erase(pos, suffix.size());
    return dir + last;
}

Result<Image> TextureCache::decodeFile(const std::string& file) const
{
    auto bytes = m_files.readFile(file);
    if (!bytes) return Result<Image>::fail("missing file " + file);
    auto image = Image::decode(bytes->data(), bytes->size());
    if (!image) return Result<Image>::fail(file + ": " + image.error());
    image->premultiplyAlpha();
    return image;
}

// The caller must hold m_mutex. An entry already under the key is replaced, so callers look the
// key up first.
TextureRef TextureCache::insertLocked(const std::string& key, Image image, bool keepPixels)
{
    const float scale = m_files.contentScale();
    TextureRef t = keepPixels ? Texture::createMutable(std::move(image), scale)
                              : Texture::create(std::move(image), scale);
    m_textures[key] = t;
    return t;
}

void TextureCache::hookIntoDirector(bool createDirector)
{
    // Only the shared cache registers. An expired token means that it never did, or that the hooks
    // holding the token are gone.
    if (this != &shared() || !m_directorHook.expired()) return;
    // Synchronous loads make do without a director. Asynchronous ones create it, because its frame
    // hook is what pumps their callbacks.
    Director* director = createDirector ? &Director::shared() : Director::current();
    if (!director) return;
    // The token dies with the director's hook list, telling us to register anew.
    auto token = std::make_shared<int>(0);
    director->addFrameHook([this, token] { pumpAsync(); });
    director->addPurgeHook([this, token] {
        // Fonts and frames hold textures: let go of them first.
        BMFont::purgeCachedFonts();
        SpriteFrameCache::shared().removeUnusedSpriteFrames();
        removeUnusedTextures();
    });
    m_directorHook = token;
}

TextureRef TextureCache::addImage(const std::string& file)
{
    hookIntoDirector(false);
    // Held through the decode, so two threads asking for one name cannot both load it; other users
    // of the map wait meanwhile.
    std::lock_guard lock(m_mutex);
    const std::string key = keyFor(file);
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    auto image = decodeFile(file);
    // Failures are not remembered, so the next request tries the file again.
    if (!image) {
        log("texture: " + image.error());
        return nullptr;
    }
    return insertLocked(key, std::move(*image), false);
}

TextureRef TextureCache::addMutableImage(const std::string& file)
{
    hookIntoDirector(false);
    // Held throughout: the loader thread may be finishing the same name.
    std::lock_guard lock(m_mutex);
    const std::string key = keyFor(file);
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    // Tested after the lookup, so a PVR name that is already cached still returns its texture.
    for (const char* ending : kPvrEndings)
        if (endsWithNoCase(file, ending)) return nullptr;
    auto image = decodeFile(file);
    if (!image) {
        log("mutable texture: " + image.error());
        return nullptr;
    }
    return insertLocked(key, std::move(*image), true);
}

void TextureCache::addImageAsync(const std::string& file, AsyncCallback callback)
{
    hookIntoDirector(true);
    auto job = std::make_shared<Job>();
    job->file = file;
    job->key = keyFor(file);
    job->callback = std::move(callback);
    {
        std::lock_guard lock(m_mutex);
        job->cachedHit = m_textures.count(job->key) != 0;
    }
    std::lock_guard lock(m_jobMutex);
    // A cached name skips the loader but still joins m_inFlight, so its callback waits its turn
    // behind earlier requests.
    if (job->cachedHit) job->decoded = true;
    else m_queue.push_back(job);
    m_inFlight.push_back(job);
    if (!job->cachedHit) {
        // The thread starts with the first uncached request; holding m_jobMutex keeps two callers
        // from both starting it.
        if (!m_loader.joinable()) m_loader = std::thread([this] { loaderLoop(); });
        m_jobReady.notify_one();
    }
}

void TextureCache::loaderLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = m_queue.front();
            m_queue.pop_front();
            // Raised under the same lock as the pop. Otherwise waitForLoader could see an empty
            // queue and an idle loader while this file is yet to be decoded.
            m_loaderBusy = true;
        }
        // Decoded without the lock, so requests and pumping go on meanwhile.
        auto image = decodeFile(job->file);
        if (!image) log("async texture: " + image.error());
        {
            std::lock_guard lock(m_jobMutex);
            if (image) job->image.emplace(std::move(*image));
            // Set after a failure too, with no image: an undecoded job at the front would hold
            // back all later callbacks.
            job->decoded = true;
            m_loaderBusy = false;
        }
        m_jobDone.notify_all();
    }
}

void TextureCache::waitForLoader()
{
    std::unique_lock lock(m_jobMutex);
    m_jobDone.wait(lock, [this] { return m_queue.empty() && !m_loaderBusy; });
}

std::size_t TextureCache::pumpAsync()
{
    // Callbacks run in request order, so a later request never overtakes an
    // earlier one for the same name.
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(m_jobMutex);
        // Stops at the first unfinished job. If A is still decoding and B is done, neither is
        // handed back until A finishes.
        while (!m_inFlight.empty() && m_inFlight.front()->decoded) {
            done.push_back(m_inFlight.front());
            m_inFlight.pop_front();
        }
    }
    for (auto& job : done) {
        TextureRef texture;
        {
            std::lock_guard lock(m_mutex);
            // Looks again because the name may have been cached since the request; the cached
            // texture then wins and the decoded image is thrown away.
            if (auto it = m_textures.find(job->key); it != m_textures.end()) texture = it->second;
            else if (job->image) texture = insertLocked(job->key, std::move(*job->image), false);
        }
        // Runs with no lock held, so a callback may request more textures. Those jobs wait for a
        // later call, as this batch is already collected.
        if (job->callback) job->callback(texture);
    }
    return done.size();
}

std::size_t TextureCache::pendingAsync() const
{
    std::lock_guard lock(m_jobMutex);
    return m_inFlight.size();
}

TextureRef TextureCache::textureForKey(const std::string& file) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_textures.find(keyFor(file));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const TextureRef& texture)
{
    std::lock_guard lock(m_mutex);
    // The texture does not know its key, so all entries are compared by pointer.
    for (auto it = m_textures.begin(); it != m_textures.end();)
        it = it->second == texture ? m_textures.erase(it) : std::next(it);
}

void TextureCache::removeTextureForKey(const std::string& file)
{
    std::lock_guard lock(m_mutex);
    m_textures.erase(keyFor(file));
}

void TextureCache::removeUnusedTextures()
{
    std::lock_guard lock(m_mutex);
    // A count of 1 is the map's own reference. Frames and fonts that hold textures must be
    // released before this, or their textures stay.
    for (auto it = m_textures.begin(); it != m_textures.end();)
        it = it->second.use_count() == 1 ? m_textures.erase(it) : std::next(it);
}

void TextureCache::removeAllTextures()
{
    std::lock_guard lock(m_mutex);
    m_textures.clear();
}

std::size_t TextureCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_textures.size();
}

} // namespace engine
