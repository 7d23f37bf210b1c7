// A pack's big card: its picture, icon, title and progress figures, a play
// button and a close button. It grows out of its thumbnail once both
// pictures have arrived and shrinks back into it when closed.
#pragma once

#include "frame/ui/UIElementSharp.h"
#include "progress/catalogue/LevelPack.h"

#include <cstdint>
#include <memory>
#include <string>

// The card keeps only a weak reference to its delegate, so whoever implements this must be kept
// alive elsewhere.
class PDLevelpackCardDelegate {
public:
    virtual ~PDLevelpackCardDelegate() = default;
    virtual void levelpackCardLoadedAsyncWithID(int id) = 0;
    virtual void levelpackCardClickedWithID(int id) = 0;
    virtual void levelpackCardCloseButtonClickedWithID(int id) = 0;
    virtual void levelpackCardHiddenWithID(int id) = 0;
};

class PDLevelpackCard;
using PDLevelpackCardRef = std::shared_ptr<PDLevelpackCard>;

// Construction takes two steps: the constructor leaves an empty card with pack ID 0, and an init
// method fills it. Cards without pack data start from initWithCardBase() instead of
// initWithLevelpackData(), and override the title, the click and getLevelpackID().
class PDLevelpackCard : public UIElementSharp {
public:
    // The two container getters find their nodes by tag, so a container's tag must stay unique
    // among the card's direct children.
    static constexpr int kBackgroundContainerTag = 101;
    static constexpr int kContentContainerTag = 102;
    static constexpr int kButtonsMenuTag = 103;
    static constexpr int kWholeCardButtonTag = 104;
    static constexpr int kCardPictureTag = 105;
    static constexpr int kIconTag = 106;
    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kHideSeconds = 0.75f;
    static constexpr unsigned kImagesToLoad = 2;

    // Layout-table elements of the card.
    enum Element : int {
        // The special cards pass their title elements to PDHelper and PDGameFontsManager to get
        // font, width, anchor and position, so these numbers must agree with the layout table.
        kTitle = 1001, kIcon = 1003, kBarEmpty = 1004, kBarFull = 1005, kProgressLabel = 1006, kProgressText = 1007,
        kStarsLabel = 1008, kStarsText = 1009, kStarIcon = 1010, kScoreLabel = 1011, kScoreText = 1012,
        kTimeLabel = 1013, kTimeText = 1014, kPlayButton = 1015, kWholeCard = 1016, kCloseButton = 1017,
        kMoreGamesTitle = 1018, kComingSoonTitle = 1019,
    };

    static PDLevelpackCardRef cardForLevelpackData(const progress::LevelPack& pack, int andLevelpackID,
                                                   bool withCloseButton = false, bool loadAsync = false);
    PDLevelpackCard() = default;

    void initWithLevelpackData(const progress::LevelPack& pack, int id, bool withCloseButton, bool loadAsync);
    // Call this before adding anything: the special cards' titles go straight into the content
    // container without a null check.
    void initWithCardBase();

    void startAsyncLoading();
    // The opening and closing animations; each returns its length.
    float showCard();
    float hideCard();

    void setTargetPosition(engine::Vec2 p) { m_targetPosition = p; }
    void setInitialPosition(engine::Vec2 p) { m_initialPosition = p; }
    engine::Vec2 targetPosition() const { return m_targetPosition; }
    engine::Vec2 initialPosition() const { return m_initialPosition; }

    engine::NodeRef getContentContainer() const { return getChildByTag(kContentContainerTag); }
    engine::NodeRef getBackgroundContainer() const { return getChildByTag(kBackgroundContainerTag); }
    // Can differ from packID(): the special cards return packID() + 1, so an ID of 900 is reported
    // as 901 here. Choose the getter with care when comparing IDs.
    virtual int getLevelpackID() const { return m_packID; }
    int packID() const { return m_packID; }
    const std::string& cardBackgroundImage() const { return m_cardBackgroundImage; }
    const std::string& cardIconImage() const { return m_cardIconImage; }
    unsigned numberOfImagesLoadedAsync() const { return m_numberOfImagesLoadedAsync; }

    // Gives null when no delegate was set or it has been destroyed, so test the result. The
    // returned pointer keeps the delegate alive while the caller uses it.
    virtual std::shared_ptr<PDLevelpackCardDelegate> delegate() const { return m_delegate.lock(); }
    virtual void setDelegate(std::weak_ptr<PDLevelpackCardDelegate> delegate) { m_delegate = std::move(delegate); }
    // An empty weak pointer makes delegate() return null from then on.
    void clearDelegate() { setDelegate({}); }

    void tintAllContentsWithColor(engine::Color3B color);

    virtual void playButtonClicked();
    void closeButtonClicked();

    // "%d", with the thousands split off the last three digits (12345 -> "12,345").
    static std::string formatScore(std::uint32_t score);

    std::string className() const override { return "PDLevelpackCard"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // Runs from the init methods, not the constructor, so that a subclass's override is the one
    // called.
    virtual void createTitleWithString(const std::string& title);
    void createPlayButtonAndCloseButton(bool withCloseButton, engine::Vec2 closeButtonOffset, bool withPlayButton = true);
    void createInvisibleButtonAndMakeWholeCardClickable();
    void addCardPicture(const engine::TextureRef& texture);
    void addIcon(const engine::TextureRef& texture);
    void setPackID(int id) { m_packID = id; }

private:
    void imageArrived();
    void finishedLoadingAllImagesAsync();

    int m_packID = 0;
    unsigned m_numberOfImagesToLoadAsync = 0;
    unsigned m_numberOfImagesLoadedAsync = 0;
    engine::Color3B m_contentTintColor{255, 255, 255};
    std::string m_cardBackgroundImage;
    std::string m_cardIconImage;
    // Weak, so that a delegate which owns its cards does not form an ownership cycle with them.
    std::weak_ptr<PDLevelpackCardDelegate> m_delegate;
    engine::Vec2 m_targetPosition{0, 0};
    engine::Vec2 m_initialPosition{0, 0};
};
