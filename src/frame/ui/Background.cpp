/*
 * Shows a full-screen picture as two sprites, an upper and a lower one, found again by their tags.
 * The parts come either at once from the texture cache or through startAsyncLoading, whose
 * callbacks end in topPartLoaded and bottomPartLoaded. Both ways meet in addPart, which places the
 * sprite. The count of asynchronous arrivals decides when the delegate is told and whether leaving
 * the stage clears the cache.
 */
#include "frame/ui/Background.h"

#include "engine/render/TextureCache.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

namespace {

// Where the upper part starts: tablet and phone side by side.
constexpr engine::Vec2 kTabletTopPartPosition{0.0f, 256.0f};
constexpr engine::Vec2 kPhoneTopPartPosition{0.0f, 64.0f};

std::string partName(const std::string& base, const char* part, bool useiPhoneFive)
{
    // For a base name "menu" the upper part is "menu_01-hd5.jpg" on the tall phone, and
    // "menu_01.jpg" elsewhere or with the flag false.
    bool tall = useiPhoneFive && PDHelper::currentDeviceIsiPhone5();
    return base + part + (tall ? "-hd5.jpg" : ".jpg");
}

} // namespace

BackgroundRef Background::backgroundWithImage(const std::string& baseName, bool useiPhoneFive)
{
    auto background = std::make_shared<Background>();
    background->initWithBackgroundImage(baseName, useiPhoneFive);
    return background;
}

BackgroundRef Background::asyncLoadingBackgroundWithImage(const std::string& baseName)
{
    auto background = std::make_shared<Background>();
    background->initWithAsyncLoadingBackgroundImage(baseName);
    return background;
}

std::string Background::topPartFileName(const std::string& baseName, bool useiPhoneFive)
{
    return partName(baseName, "_01", useiPhoneFive);
}

std::string Background::bottomPartFileName(const std::string& baseName, bool useiPhoneFive)
{
    return partName(baseName, "_02", useiPhoneFive);
}

void Background::initWithBackgroundImage(const std::string& baseName, bool useiPhoneFive)
{
    m_backgroundImageFilename = baseName;
    m_imagesLoadedAsync = 0;
    auto& cache = engine::TextureCache::shared();
    std::string top = topPartFileName(baseName, useiPhoneFive);
    std::string bottom = bottomPartFileName(baseName, useiPhoneFive);
    // The parts are independent: if one is missing it is logged and the other is still shown.
    if (auto texture = cache.addImage(top)) addPart(texture, kTopPartTag);
    else PDLog("background part %s is missing", top.c_str());
    if (auto texture = cache.addImage(bottom)) addPart(texture, kBottomPartTag);
    else PDLog("background part %s is missing", bottom.c_str());
}

void Background::initWithAsyncLoadingBackgroundImage(const std::string& baseName)
{
    m_backgroundImageFilename = baseName;
    m_imagesLoadedAsync = 0;
}

void Background::startAsyncLoading()
{
    // A weak pointer, so a pending load does not keep the background alive. It needs a background
    // owned by a shared_ptr, as the factories make it; otherwise the lock fails and the parts are
    // dropped.
    std::weak_ptr<Node> weak = weak_from_this();
    auto deliver = [weak](void (Background::*part)(const engine::TextureRef&)) {
        return [weak, part](engine::TextureRef texture) {
            auto self = std::dynamic_pointer_cast<Background>(weak.lock());
            // A background that has gone, or left its scene, takes nothing more.
            if (!self || self->m_hasLeftStage) return;
            ((*self).*part)(texture);
        };
    };
    auto& cache = engine::TextureCache::shared();
    // The base name must be set by now. Call this once per init, since the arrival count is not
    // reset here.
    cache.addImageAsync(topPartFileName(m_backgroundImageFilename), deliver(&Background::topPartLoaded));
    cache.addImageAsync(bottomPartFileName(m_backgroundImageFilename), deliver(&Background::bottomPartLoaded));
}

void Background::topPartLoaded(const engine::TextureRef& texture)
{
    if (texture) addPart(texture, kTopPartTag);
    else PDLog("background part %s is missing", topPartFileName(m_backgroundImageFilename).c_str());
    // A missing part counts too, so the delegate is not left waiting for a file that failed to
    // load.
    countLoadedImage();
}

void Background::bottomPartLoaded(const engine::TextureRef& texture)
{
    if (texture) addPart(texture, kBottomPartTag);
    else PDLog("background part %s is missing", bottomPartFileName(m_backgroundImageFilename).c_str());
    countLoadedImage();
}

void Background::countLoadedImage()
{
    ++m_imagesLoadedAsync;
    // The first arrival makes the count 1 and stays silent; the second makes it 2 and tells the
    // delegate, whichever part came first.
    if (m_imagesLoadedAsync > 1)
        if (auto d = m_delegate.lock()) d->backgroundFinishedAsyncLoading(this);
}

void Background::addPart(const engine::TextureRef& texture, int tag)
{
    auto sprite = engine::Sprite::createWithTexture(texture);
    texture->setAliasTexParameters();
    sprite->setAnchorPoint({0, 0});
    // Both parts hang from their lower-left corners: the lower one at the origin, the upper one at
    // y = 256 on a tablet and y = 64 on a phone.
    if (tag == kTopPartTag)
        sprite->setPosition(PDHelper::currentDeviceIsiPad() ? kTabletTopPartPosition : kPhoneTopPartPosition);
    else
        sprite->setPosition(0, 0);
    // A part may arrive after the node's opacity was changed, so it takes the current value here.
    sprite->setOpacity(getOpacity());
    addChild(sprite, 0, tag);
}

void Background::clearTexturesCache()
{
    // Zero means the parts were loaded at once, or that none has arrived yet; the cache is then
    // left alone.
    if (m_imagesLoadedAsync == 0) return;
    auto& cache = engine::TextureCache::shared();
    // Background loading always asks for the tall phone's pair there.
    cache.removeTextureForKey(topPartFileName(m_backgroundImageFilename));
    cache.removeTextureForKey(bottomPartFileName(m_backgroundImageFilename));
}

void Background::setOpacity(uint8_t opacity)
{
    PDUIElement::setOpacity(opacity);
    // Parts not yet there are skipped; addPart gives them this opacity when they come.
    for (int tag : {kTopPartTag, kBottomPartTag})
        if (auto part = getChildByTag(tag)) part->setOpacity(opacity);
}

void Background::onExit()
{
    // From here on the callbacks made in startAsyncLoading ignore textures that arrive late.
    m_hasLeftStage = true;
    m_delegate.reset();
    PDUIElement::onExit();
    clearTexturesCache();
}

void Background::dumpState(nlohmann::json& state) const
{
    state["image"] = m_backgroundImageFilename;
    state["partsLoaded"] = getChildByTag(kTopPartTag) != nullptr && getChildByTag(kBottomPartTag) != nullptr;
}

void Background::swapInto(engine::Node& layer, const BackgroundRef& background, int tag, int oldTag)
{
    if (!background) return;
    auto old = layer.getChildByTag(tag);
    // Frees the tag, so that a look-up by it finds the new background while both are in the layer.
    if (old) old->setTag(oldTag);
    // A node must leave its old parent before it gets another; false asks for no cleanup, as the
    // background is still going to be used.
    if (background->getParent()) background->removeFromParentAndCleanup(false);
    layer.addChild(background, 0, tag);
    background->showInstantly();
    // Removed by pointer and last, so the layer has a background throughout the swap.
    if (old) layer.removeChild(old.get());
}
