// A pack's thumbnail on a paged screen: its picture, an info panel with the
// stars, the name, a loading look while its card loads, and a transparent
// touch area that reports clicks to its delegate.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/PDInvisibleButton.h"
#include "frame/ui/UIElementSharp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Receives the clicks of a thumbnail. The thumbnail holds it weakly, so someone else must keep it
// alive.
class PDLevelpackThumbnailDelegate {
public:
    virtual ~PDLevelpackThumbnailDelegate() = default;
    // The id is the thumbnail's levelpackID at the time of the click, not its realLevelpackID.
    virtual void levelpackThumbnailWasClickedWithID(std::uint32_t id) = 0;
};

class PDLevelpackThumbnail;
using PDLevelpackThumbnailRef = std::shared_ptr<PDLevelpackThumbnail>;

class PDLevelpackThumbnail : public UIElementSharp {
public:
    // Tags are how the parts are found again after initWithID, so those under one parent must
    // differ. The spinner hangs under the loading screen and the star icon under the info panel;
    // the others are direct children.
    static constexpr int kStarsLabelTag = 101;
    static constexpr int kNameLabelTag = 102;
    static constexpr int kLoadingScreenTag = 103;
    static constexpr int kSpinnerTag = 104;
    static constexpr int kInvisibleButtonTag = 105;
    static constexpr int kIconTag = 106;
    static constexpr int kRolloverTag = 107;
    static constexpr int kInfoPanelTag = 108;
    // Also carried by the arrow once hideStarsIconAndSetTextTo has replaced the star.
    static constexpr int kStarIconTag = 109;

    // These names are for single picture files and are converted for the device before loading,
    // unlike the two loading pictures below, which are taken from a sprite sheet.
    static constexpr const char* kNoImage = "Architecture_thumbnail_card_noimage.png";
    static constexpr const char* kInfoPanel = "levelpack_info_panel.png";
    static constexpr const char* kStarIcon = "levelpack_info_panel_icon_star.png";
    static constexpr const char* kArrowIcon = "levelpack_info_panel_icon_arrow.png";
    static constexpr const char* kLabelFont = "myriadpro_white_24.fnt";
    static constexpr const char* kLoadingBackground = "levelpack_loading_background.png";
    static constexpr const char* kSpinner = "levelpack_loading_spinning_circle.png";

    // A thumbnail of the asking class (a subclass's call makes a subclass).
    template <class T = PDLevelpackThumbnail>
    static std::shared_ptr<T> levelpackThumbnailWithID(std::uint32_t id, const std::optional<std::string>& icon)
    {
        auto thumbnail = std::make_shared<T>();
        // Called on the finished object rather than from a constructor, so a subclass's overrides
        // of initWithID and initializeInvisibleButton are reached.
        thumbnail->initWithID(id, icon);
        return thumbnail;
    }
    PDLevelpackThumbnail() = default;
    ~PDLevelpackThumbnail() override;

    // An icon name that is absent, or names no readable picture, gives the fallback picture.
    virtual void initWithID(std::uint32_t id, const std::optional<std::string>& andIconFilename);

    // May return null in a subclass; initWithID then adds no button, and enabling or disabling
    // touches does nothing.
    virtual PDInvisibleButtonRef initializeInvisibleButton();
    virtual void invisibleButtonClicked();
    // The last step of a click. Overriding invisibleButtonClicked instead lets a subclass act
    // before, or in place of, the report.
    virtual void callDelegatedClickMethod();
    virtual void invisibleButtonRollover();
    virtual void invisibleButtonRollout();
    virtual void changeLevelpackNameTo(const std::string& text);
    virtual void showLoadingScreen();
    virtual void hideLoadingScreen();

    void displayCollectedStarsNumber(unsigned collected, unsigned andTotalStarsNumber);
    void hideStarsIconAndSetTextTo(const std::string& text);
    void enableTouches();
    void disableTouches();
    void resetRolloverAndLoadingState();

    std::uint32_t levelpackID() const { return m_levelpackID; }
    std::uint32_t getLevelpackID() const { return m_levelpackID; }
    void setLevelpackID(std::uint32_t id) { m_levelpackID = id; }
    // Has the same effect as setLevelpackID: only the number changes, while the picture, name and
    // stars stay until they are set separately.
    void setNewLevelpackID(std::uint32_t id) { m_levelpackID = id; }
    // Stays 0 until set; initWithID does not fill it.
    std::uint32_t realLevelpackID() const { return m_realLevelpackID; }
    void setRealLevelpackID(std::uint32_t id) { m_realLevelpackID = id; }
    // Null when no delegate was set or it no longer exists, so test the result.
    std::shared_ptr<PDLevelpackThumbnailDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PDLevelpackThumbnailDelegate> delegate) { m_delegate = std::move(delegate); }

    // Looked up among the children on each call, so null before initWithID has run.
    engine::SpriteRef getIcon() const { return getChildByTag<engine::Sprite>(kIconTag); }
    PDInvisibleButtonRef getInvisibleButton() const { return getChildByTag<PDInvisibleButton>(kInvisibleButtonTag); }
    engine::NodeRef getLoadingScreen() const { return getChildByTag(kLoadingScreenTag); }
    // True from the start of the fade in to the start of the fade out.
    bool isLoadingScreenShown() const { return m_loadingShown; }

    std::string className() const override { return "PDLevelpackThumbnail"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    void createLoadingScreen();

private:
    std::uint32_t m_levelpackID = 0;
    std::uint32_t m_realLevelpackID = 0;
    // Weak, so a delegate that owns its thumbnails does not form a cycle with them.
    std::weak_ptr<PDLevelpackThumbnailDelegate> m_delegate;
    bool m_loadingShown = false;
};
