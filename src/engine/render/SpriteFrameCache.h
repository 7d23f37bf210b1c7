// Every sprite frame loaded from sprite sheets, by frame name. Sheets are a
// property list (see SpriteSheet) with their texture; unloading a sheet
// removes the frames it brought.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SpriteFrameCache final {
public:
    static SpriteFrameCache& shared();
    explicit SpriteFrameCache(TextureCache& textures = TextureCache::shared(), FileUtils& files = FileUtils::shared());
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds the frames of the sheet `plist` drawn from `textureFile`; an
    // error when either cannot be read (nothing is added then).
    Result<bool> addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The texture named in the sheet's metadata (beside the sheet), else the
    // sheet's name with ".png".
    Result<bool> addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrameRef frame, const std::string& name);

    // Null when no loaded sheet has the name.
    SpriteFrameRef spriteFrameByName(const std::string& name) const;

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Drops frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t count() const { return m_frames.size(); }

private:
    Result<bool> load(const std::string& plist, const std::string& textureFile, bool fromMetadata);

    TextureCache& m_textures;
    FileUtils& m_files;
    std::map<std::string, SpriteFrameRef> m_frames;
    std::map<std::string, std::vector<std::string>> m_framesOfSheet;
    std::map<std::string, std::string> m_sheetOfFrame;   // the sheet that set each name last
};

} // namespace engine
