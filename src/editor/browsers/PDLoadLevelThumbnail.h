// One level file on a browser page: the theme's card with the level's own
// picture and name, read from the file on a worker only while its page is
// shown. A long press asks the browser for delete mode, in which the card
// wobbles and a cross deletes it.
#pragma once

#include "editor/browsers/PDEditorLoadLevelDeleteButton.h"
#include "editor/browsers/PDLoadLevelThumbnailDelegate.h"
#include "editor/level/PDEditorLevelData.h"
#include "editor/menus/PDEditorThemeThumbnail.h"
#include "editor/widgets/LabelPlate.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform {
class Workers;
}

class PDLoadLevelThumbnail;
using PDLoadLevelThumbnailRef = std::shared_ptr<PDLoadLevelThumbnail>;

class PDLoadLevelThumbnail : public PDEditorThemeThumbnail {
public:
    static constexpr int kDeleteButtonTag = 33;
    static constexpr int kWobbleActionTag = 2;
    static constexpr float kWobbleDegrees = 4;
    static constexpr float kWobbleStepSeconds = 0.1f;
    static constexpr float kDeleteButtonShare = 0.4f;
    static constexpr float kPhoneDeleteButtonScale = 1.2f;
    // A name may be this many icon widths wide; longer ones lose two characters at a time.
    static constexpr float kNameWidthShare = 1.4f;
    static constexpr const char* kNamePlateFrame = "editor_load_level_text_plate.png";
    // Room around the name, in parts of its line height: left and right, above and below.
    static constexpr LabelPlate::Margins kNamePlateMargins{0.45f, 0.1f};
    static constexpr std::size_t kNameCutCharacters = 2;
    static constexpr const char* kNoImageSuffix = "_noimage";
    static constexpr const char* kLoadingLabelKey = "loading_label";

    template <class T = PDLoadLevelThumbnail>
    static std::shared_ptr<T> levelpackThumbnailWithID(std::uint32_t id, const std::string& path)
    {
        auto thumbnail = std::make_shared<T>();
        thumbnail->initWithID(id, path);
        return thumbnail;
    }
    virtual void initWithID(std::uint32_t id, const std::string& path);

    PDInvisibleButtonRef initializeInvisibleButton() override;
    void initializeDeleteSequence();
    void invisibleButtonClicked() override;
    void callDelegatedClickMethod() override;

    // Starts a read on `readers` unless the thumbnail is read, being read, or
    // its cancelled read has not come back yet. A file that is not there
    // shows the empty card at once and starts nothing.
    bool loadLevelData(platform::Workers& readers);
    // Leaves the page: a running read is cancelled, the picture goes.
    void unloadLevelData();
    // On the main thread with what the worker read (none: unreadable or cancelled).
    void initializeWithLevelData(const PDEditorLevelDataRef& record, bool cancelledOnWorker);
    void clearLoadedLevelData();

    virtual void addNewCardGraphics(const std::optional<std::string>& cardName);
    void showLoadingScreen() override;
    void hideLoadingScreen() override;
    void changeLevelpackNameTo(const std::string& text) override;
    // Names also stay narrower than this (the grid's column pitch), so
    // neighbours' names never run into each other; 0: no such bound.
    void setMaximumNameWidth(float width) { m_maximumNameWidth = width; }
    float maximumNameWidth() const { return m_maximumNameWidth; }

    void showDeletionState();
    void hideDeletionState();
    void deleteButtonClicked();
    float hideWithDuration(float duration) override;

    const std::string& dataFilename() const { return m_dataFilename; }
    bool isLoaded() const { return m_isLoaded; }
    bool isLoading() const { return m_isLoading; }
    bool isCanceled() const { return m_isCanceled; }
    bool inDeletionState() const { return m_inDeletionState; }
    bool isUnreadable() const { return m_unreadable; }
    // A read that has not come back, cancelled or not.
    bool hasReadOut() const { return m_readOut; }
    std::shared_ptr<PDLoadLevelThumbnailDelegate> loadLevelDelegate() const { return m_loadLevelDelegate.lock(); }
    void setLoadLevelDelegate(std::weak_ptr<PDLoadLevelThumbnailDelegate> d) { m_loadLevelDelegate = std::move(d); }
    PDEditorLoadLevelDeleteButtonRef getDeleteButton() const
    {
        return getChildByTag<PDEditorLoadLevelDeleteButton>(kDeleteButtonTag);
    }
    engine::NodeRef getPicture() const { return getIcon() ? getIcon()->getChildByTag(kPictureTag) : nullptr; }

    std::string className() const override { return "PDLoadLevelThumbnail"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // The level's picture over the card, in the colour given.
    virtual void addLevelPicture(const engine::Image& picture, engine::Color3B colour);

private:
    using PDEditorThemeThumbnail::initWithID;
    void finishAsEmpty();

    std::string m_dataFilename;
    std::weak_ptr<PDLoadLevelThumbnailDelegate> m_loadLevelDelegate;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag;
    bool m_isLoaded = false;
    bool m_isLoading = false;
    bool m_isCanceled = false;
    bool m_inDeletionState = false;
    bool m_unreadable = false;
    bool m_readOut = false;
    float m_maximumNameWidth = 0;
};
