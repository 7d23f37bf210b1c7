/*
 * Keeps sprite frames by name and remembers which sheet set each name, so that a whole sheet can
 * be unloaded again. Both ways of adding a sheet end in load, which reads the list, parses it and
 * fetches the texture before it touches a map, so a failure leaves the cache as it was. The three
 * maps work together: one holds the frames, one the names each sheet listed, one the sheet that
 * owns a name now. Removal by sheet trusts the owner map over the list, since names can be
 * replaced or dropped one at a time.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/render/SpriteSheet.h"

namespace engine {

namespace {

std::string replaceExtension(const std::string& name, const std::string& ext)
{
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/sheet" becomes "a.b/sheet.png", while
    // "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
    return name.substr(0, dot) + ext;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared()
{
    static SpriteFrameCache instance;
    return instance;
}

SpriteFrameCache::SpriteFrameCache(TextureCache& textures, FileUtils& files) : m_textures(textures), m_files(files)
{
}

Result<bool> SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    return load(plist, textureFile, false);
}

Result<bool> SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return load(plist, replaceExtension(plist, ".png"), true);
}

Result<bool> SpriteFrameCache::load(const std::string& plist, const std::string& textureFile, bool fromMetadata)
{
    using R = Result<bool>;
    auto bytes = m_files.readFile(plist);
    if (!bytes) return R::fail("missing sprite sheet " + plist);
    auto sheet = SpriteSheet::parse(bytes->data(), bytes->size());
    if (!sheet) return R::fail(plist + ": " + sheet.error());
    std::string textureName = textureFile;
    // The metadata name is relative to the sheet's folder; an empty one leaves the name the caller
    // passed in.
    if (fromMetadata && !sheet->textureFileName.empty())
        textureName = FileUtils::directoryOf(plist) + sheet->textureFileName;
    TextureRef texture = m_textures.addImage(textureName);
    if (!texture) return R::fail(plist + ": cannot load texture " + textureName);

    auto& names = m_framesOfSheet[plist];
    names.clear();
    for (const auto& f : sheet->frames) {
        m_frames[f.name] = SpriteFrame::createWithPixels(texture, f.frame, f.rotated, f.offset, f.sourceSize);
        names.push_back(f.name);
        m_sheetOfFrame[f.name] = plist;
    }
    return R::ok(true);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrameRef frame, const std::string& name)
{
    if (!frame) return;
    m_frames[name] = std::move(frame);
    // Without an owner the name survives the unloading of a sheet that had set it before.
    m_sheetOfFrame.erase(name);
}

SpriteFrameRef SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = m_framesOfSheet.find(plist);
    if (it == m_framesOfSheet.end()) return;
    // A name another sheet has set since stays with that sheet.
    for (const auto& name : it->second) {
        auto owner = m_sheetOfFrame.find(name);
        // No owner means the name was removed singly or set by hand since the sheet was loaded.
        if (owner == m_sheetOfFrame.end() || owner->second != plist) continue;
        m_sheetOfFrame.erase(owner);
        m_frames.erase(name);
    }
    // Erased last, because the loop walks the list stored in this entry.
    m_framesOfSheet.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_frames.erase(name);
    m_sheetOfFrame.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();)
        if (it->second.use_count() == 1) {
            // The owner goes first: the key is read through the iterator, which the next line
            // invalidates.
            m_sheetOfFrame.erase(it->first);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    m_framesOfSheet.clear();
    m_sheetOfFrame.clear();
}

} // namespace engine
