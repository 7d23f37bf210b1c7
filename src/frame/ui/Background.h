// A scene's full-screen background: one picture shipped as an upper and a
// lower JPEG part (each within what the graphics hardware accepts), loaded at
// once or in the background while the scene already runs.
#pragma once

#include "engine/render/Texture.h"
#include "frame/ui/BackgroundDelegate.h"
#include "frame/ui/PDUIElement.h"

#include <memory>
#include <string>

class Background;
using BackgroundRef = std::shared_ptr<Background>;

class Background : public PDUIElement {
public:
    static constexpr int kTopPartTag = 1;
    static constexpr int kBottomPartTag = 2;

    // Both parts loaded now. With useiPhoneFive false a 568-point phone gets
    // the ordinary pair instead of the "-hd5" one.
    static BackgroundRef backgroundWithImage(const std::string& baseName, bool useiPhoneFive = true);
    // No parts yet; startAsyncLoading fetches them.
    static BackgroundRef asyncLoadingBackgroundWithImage(const std::string& baseName);

    Background() = default;
    void initWithBackgroundImage(const std::string& baseName, bool useiPhoneFive = true);
    void initWithAsyncLoadingBackgroundImage(const std::string& baseName);

    // The file names of the parts on this device.
    static std::string topPartFileName(const std::string& baseName, bool useiPhoneFive = true);
    static std::string bottomPartFileName(const std::string& baseName, bool useiPhoneFive = true);

    // Upper then lower, each arriving on the main thread in any order.
    void startAsyncLoading();
    void topPartLoaded(const engine::TextureRef& texture);
    void bottomPartLoaded(const engine::TextureRef& texture);
    void countLoadedImage();
    unsigned imagesLoadedAsync() const { return m_imagesLoadedAsync; }
    // Drops both parts' textures from the cache when they came by background loading.
    void clearTexturesCache();

    // The picture fades with the node.
    void setOpacity(uint8_t opacity) override;

    const std::string& backgroundImageFilename() const { return m_backgroundImageFilename; }
    void setBackgroundImageFilename(std::string name) { m_backgroundImageFilename = std::move(name); }
    // Not kept alive by the background; forgotten when it leaves the stage, so
    // a late part never reaches a scene that has gone.
    std::shared_ptr<BackgroundDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<BackgroundDelegate> delegate) { m_delegate = std::move(delegate); }

    // Puts `background` into `layer` under `tag` at once, in place of the one
    // there: the old one is retagged `oldTag` while the new one goes in, then removed.
    static void swapInto(engine::Node& layer, const BackgroundRef& background, int tag, int oldTag);

    void onExit() override;
    std::string className() const override { return "Background"; }
    // Which picture it shows, for scene dumps.
    void dumpState(nlohmann::json& state) const override;

private:
    void addPart(const engine::TextureRef& texture, int tag);

    std::string m_backgroundImageFilename;
    unsigned m_imagesLoadedAsync = 0;
    bool m_hasLeftStage = false;
    std::weak_ptr<BackgroundDelegate> m_delegate;
};
