/*
 * Builds a puzzle level and connects its nodes to the rules in m_play. levelWithData picks a
 * layout, creates the groups, deals the pieces and restores saved progress. show then waits until
 * the groups are loaded and slides the level in, and markAsFullyShown switches the rules on. From
 * there touches and frame time are passed to m_play, which calls back into runWinSequence on a
 * win. The rules hold bare pointers to groups and marker, while the node tree owns them, so both
 * sides have to be changed together.
 */
#include "play/puzzle/GameLevel.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "platform/host/NotificationCenter.h"
#include "play/puzzle/LevelScore.h"
#include "play/puzzle/PieceDistribution.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlayProgress.h"
#include "play/puzzle/PlayRandom.h"
#include "play/puzzle/PlaySettings.h"
#include "play/puzzle/PlaySounds.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace play {

namespace {

constexpr unsigned kTutorialProStep = 5;
constexpr int kMaxProGroups = 3;
constexpr int kMinProGroups = 2;

const char* const kSwooshEffect = "swoosh_short_high.mp3";
const char* const kShutterEffect = "camera_shutter_click.mp3";

std::function<GameLevel::LogDetails(const GameLevel&)>& logDetailsProvider()
{
    // One provider is shared by every level. It starts empty, so callers test it before calling.
    static std::function<GameLevel::LogDetails(const GameLevel&)> provider;
    return provider;
}

const char* modeName(GameMode mode)
{
    switch (mode) {
    case GameMode::Advanced: return "Advanced";
    case GameMode::Pro: return "Pro";
    default: return "Normal";
    }
}

std::string formatInt(long long v) { return std::to_string(v); }

} // namespace

namespace {

std::function<TurnMarkerRef()>& turnMarkerFactory()
{
    static std::function<TurnMarkerRef()> factory;
    return factory;
}

} // namespace

void GameLevel::setTurnMarkerFactory(std::function<TurnMarkerRef()> factory)
{
    // Affects only markers made afterwards; a level that already has its marker keeps it.
    turnMarkerFactory() = std::move(factory);
}

void GameLevel::setLogDetailsProvider(std::function<LogDetails(const GameLevel&)> provider)
{
    logDetailsProvider() = std::move(provider);
}

GameLevel::GameLevel(const LevelPlayConfig& config) : m_play(config), m_window(config.windowSize)
{
    setContentSize(m_window);
    // Capturing a bare this works because the callback is stored in m_play, a member that is
    // destroyed with the level.
    m_play.onWin = [this] { runWinSequence(); };
    m_play.onSkipTutorialStep = [] { platform::NotificationCenter::shared().postNotification("skipTutorialStep"); };
}

GameLevel::~GameLevel() = default;

GameLevelRef GameLevel::levelWithData(const std::string& levelName, int groups, engine::Color3B color, bool useColor,
                                      engine::Color3B /*groupColor*/, bool isTutorial, unsigned tutorialStep,
                                      const SavedLevelProgress* savedProgress)
{
    PlaySettings settings = PlaySettings::current();
    LevelPlayConfig config;
    config.gameMode = settings.gameMode;
    // Tutorial levels are forced to Normal, except step 5, which keeps the mode from the player's
    // settings.
    if (isTutorial && tutorialStep != kTutorialProStep) config.gameMode = GameMode::Normal;
    config.tutorialLevel = isTutorial;
    config.tutorialLevelStep = tutorialStep;
    config.rotationKoefficient = settings.rotationKoefficient;
    config.rotationSpeed = settings.rotationSpeed;
    config.windowSize = engine::Director::shared().getWinSize();

    auto level = std::make_shared<GameLevel>(config);
    GameLevel& l = *level;
    l.m_levelName = levelName;
    l.m_usePlandrelColor = useColor;
    if (useColor) l.m_plandrelColor = color;

    auto container = PlandrelContainer::node(l.m_window);
    l.addChild(container, 0, kContainerTag);

    // The layout comes first so saved progress can be checked against it.
    PlayRandom& random = PlayRandom::shared();
    l.m_planesNumber = PlanesFile::chooseNumber([&] { return random.uniform(); }, PlanesFile::previousNumberForLevels());
    auto chosen = PlanesFile::loadWithFallback(l.m_planesNumber, [](const std::string& name) {
        return engine::FileUtils::shared().fullPathForFilename(name).value_or(std::string());
    });
    // Without any layout the level would open with no pieces: the caller leaves.
    if (!chosen) return nullptr;
    // The fallback may have loaded another layout than the one chosen, so the number actually
    // loaded is kept, both here and as the previous number for the next choice.
    l.m_planesNumber = chosen->number;
    PlanesFile::previousNumberForLevels() = chosen->number;
    std::vector<PlaneDescription> planes = std::move(chosen->planes);

    bool pro = config.gameMode == GameMode::Pro;
    // Outside Pro there is one group whatever was asked. In Pro a request for 1 gives 2 groups and
    // a request for 5 gives 3.
    int groupCount = pro ? (groups > kMinProGroups ? kMaxProGroups : kMinProGroups) : 1;
    std::optional<std::vector<SavedGroupState>> saved;
    if (savedProgress) {
        // The time is restored even when the saved groups turn out unusable; the pieces are then
        // dealt afresh but the clock keeps its saved value.
        l.m_play.setPlayTime(savedProgress->time);
        saved = PieceDistribution::usableSavedStates(savedProgress->groups, groupCount, planes);
    }

    std::vector<LevelGroup*> rules;
    for (int i = 0; i < groupCount; ++i) {
        // Indexing by group relies on a usable list holding one state for each of the groupCount
        // groups.
        const SavedGroupState* state = saved ? &(*saved)[static_cast<std::size_t>(i)] : nullptr;
        auto group = Plandrel::plandrelIsTutorial(isTutorial, tutorialStep, state);
        container->addChild(group, 0, kFirstGroupTag + i);
        // Tags run on from 333, so three groups get 333, 334 and 335. The position in this list is
        // the group index used elsewhere.
        l.m_plandrelGroups.push_back(kFirstGroupTag + i);
        // Bare pointer: the container owns the group, and onExit clears the rules' list before the
        // children go.
        rules.push_back(group.get());
    }
    l.m_play.setGroups(rules);

    int selected = 0;
    if (savedProgress && pro && savedProgress->selectedGroupID != 0) {
        // With three groups a saved 2 is kept and a saved 3 becomes 0. The value -1 is accepted as
        // it stands, although it is no group index.
        int s = savedProgress->selectedGroupID;
        // A selection the level does not have falls back to the first group.
        selected = (s >= -1 && s < groupCount) ? s : 0;
    }
    l.m_play.setCurrentGroup(selected);

    auto finalImage = FinalImage::imageWithFile(levelName, l.m_window);
    l.addChild(finalImage, 0, kFinalImageTag);

    if (config.gameMode == GameMode::Normal) l.addTurnMarker();

    // Has to come after the groups are tagged and added, because a piece whose group cannot be
    // found is dropped.
    l.parseDataWithSavedProgress(planes, saved);

    if (useColor) l.setGroupsColorTo(color);
    if (pro) l.highlightGroupWithID(l.currentGroup());
    if (useColor) finalImage->setColor(color);
    return level;
}

GameLevelRef GameLevel::levelWithData(const std::string& levelName, int groups, engine::Color3B color, bool useColor,
                                      engine::Color3B groupColor, bool isTutorial, unsigned tutorialStep,
                                      const progress::LevelProgress* savedProgress)
{
    // The cast selects the overload that does the building; passing the null record on unchanged
    // would call this function again.
    if (!savedProgress)
        return levelWithData(levelName, groups, color, useColor, groupColor, isTutorial, tutorialStep,
                             static_cast<const SavedLevelProgress*>(nullptr));
    // The converted copy lives on the stack, which is enough because the builder reads the pointer
    // only during the call.
    SavedLevelProgress saved = PlayProgress::fromLevelProgress(*savedProgress);
    return levelWithData(levelName, groups, color, useColor, groupColor, isTutorial, tutorialStep, &saved);
}

void GameLevel::addTurnMarker()
{
    auto& factory = turnMarkerFactory();
    // A missing factory and a factory that returns null both end in the plain marker.
    TurnMarkerRef marker = factory ? factory() : nullptr;
    if (!marker) marker = TurnMarker::marker();
    marker->setPosition(m_window.width / 2, m_window.height / 2);
    addChild(marker, 0, kTurnMarkerTag);
    // The rules get a bare pointer to a marker owned as a child, so onExit resets it before
    // removing the children.
    m_play.setTurnMarker(marker.get());
}

void GameLevel::parseDataWithSavedProgress(const std::vector<PlaneDescription>& planes,
                                           const std::optional<std::vector<SavedGroupState>>& saved)
{
    // In Normal a level named "a" uses "a-final.png"; in the other modes it uses "a-clean.png".
    const char* kind = gameMode() == GameMode::Normal ? "final" : "clean";
    auto texture = engine::TextureCache::shared().addMutableImage(m_levelName + "-" + kind + ".png");

    std::vector<PiecePlacement> placements;
    if (saved) {
        placements = PieceDistribution::savedPlacements(planes, *saved);
    } else {
        PlayRandom& random = PlayRandom::shared();
        placements = PieceDistribution::randomPlacements(planes.size(), static_cast<int>(m_plandrelGroups.size()),
                                                         [&] { return random.next32(); });
    }
    for (const PiecePlacement& p : placements) {
        // p.plane is an index into this very list, so the placements must be computed from the
        // same planes in the same order.
        const PlaneDescription& plane = planes[p.plane];
        // The layouts are right-handed with y down and z away from the viewer.
        engine::Vec3 position{plane.position.x, -plane.position.y, -plane.position.z};
        // Only the X angle changes sign: a plane turned (10, 20, 30) is passed on as (-10, 20,
        // 30).
        engine::Vec3 rotation{-plane.rotation.x, plane.rotation.y, plane.rotation.z};
        createPrintPieceWithID(plane.id, position, rotation, true, p.group, texture, plane.area, plane.size);
    }
}

void GameLevel::createPrintPieceWithID(int id, engine::Vec3 position, engine::Vec3 rotation, bool forceGroup,
                                       int groupIndex, const engine::TextureRef& texture, const PDTextureArea& area,
                                       float size)
{
    int n = static_cast<int>(m_plandrelGroups.size());
    if (n == 0) return;
    // A forced index is used as given, otherwise one is drawn at random. levelWithData's path
    // always forces it, so saved and dealt groups are respected.
    int index = forceGroup ? groupIndex : PieceDistribution::groupIndexForRandom(PlayRandom::shared().next32(), n);
    // An index outside the groups drops the piece silently instead of moving it to another group.
    if (index < 0 || index >= n) return;
    auto piece = PlandrelPiece::pieceWithTexture(texture, area, size);
    piece->set3DRotation(rotation.x, rotation.y, rotation.z);
    // Off tablets the position is halved, so x = 100 becomes 50. The size was already handed to
    // the piece unscaled.
    float k = PlayDevice::current().tablet ? 1.0f : kPhonePlacementScale;
    piece->set3DPosition(position.x * k, position.y * k, position.z * k);
    if (auto group = groupAt(static_cast<std::size_t>(index))) group->addPiece(piece, id);
}

void GameLevel::setPlandrelGroups(std::vector<int> tags)
{
    // The groups must already be in the container under these tags. A tag without a group is left
    // out of the list given to the rules.
    m_plandrelGroups = std::move(tags);
    std::vector<LevelGroup*> rules;
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i)
        if (auto g = groupAt(i)) rules.push_back(g.get());
    m_play.setGroups(rules);
}

PlandrelRef GameLevel::groupAt(std::size_t index) const
{
    // Gives null for an index past the list, a missing container or a tag with no child, so
    // callers test the result.
    auto c = container();
    if (!c || index >= m_plandrelGroups.size()) return nullptr;
    return c->getChildByTag<Plandrel>(m_plandrelGroups[index]);
}

std::vector<SavedGroupState> GameLevel::getGroupsState() const
{
    std::vector<SavedGroupState> out;
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i)
        if (auto g = groupAt(i)) out.push_back(g->getState());
    return out;
}

progress::PlandrelStateList GameLevel::getGroupsStateRecords() const
{
    return PlayProgress::toPlandrelStates(getGroupsState());
}

void GameLevel::setGroupsColorTo(engine::Color3B colour)
{
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i)
        if (auto g = groupAt(i)) g->setPlandrelColorTo(colour);
}

bool GameLevel::useHintButton() const
{
    // Hints are off in tutorial steps 1 to 3; steps 0, 4 and 5 and ordinary levels have them.
    return !(isTutorial() && tutorialLevelStep() >= 1 && tutorialLevelStep() <= 3);
}

// ---------------------------------------------------------------- showing

void GameLevel::prepareForShowing()
{
    setPosition(kOffscreenX, 0);
}

void GameLevel::show()
{
    // Repeated on every retry, so the level stays off to the right until its groups are ready.
    prepareForShowing();
    bool loaded = true;
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i)
        if (auto g = groupAt(i); !g || !g->isLoaded()) loaded = false;
    // A weak pointer keeps a waiting action from prolonging the level's life; once the level is
    // gone the step does nothing.
    std::weak_ptr<Node> weak = weak_from_this();
    auto again = [weak](void (GameLevel::*op)()) {
        return engine::CallFunc::create([weak, op] {
            // self holds the level alive during the call. The raw pointer is needed because
            // shared_ptr has no ->* operator.
            if (auto self = std::static_pointer_cast<GameLevel>(weak.lock())) (self.get()->*op)();
        });
    };
    if (loaded) {
        // The swoosh plays at 0.85 s as the slide begins, and the level is marked as shown when
        // the slide ends, at about 1.85 s.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kShowDelay),
             engine::CallFunc::create([] { PlaySounds::playEffect(kSwooshEffect); }),
             engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, {0, 0})),
             again(&GameLevel::markAsFullyShown)}));
    } else {
        // Runs the whole of show again after 0.2 s, as often as needed until every group reports
        // loaded.
        runAction(engine::Sequence::create({engine::DelayTime::create(kLoadRetryTime), again(&GameLevel::show)}));
    }
}

void GameLevel::markAsFullyShown()
{
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i) {
        // Checked again here because this method is public and can be reached without show; a
        // group that is not ready postpones it by 0.2 s.
        if (auto g = groupAt(i); !g || !g->isLoaded()) {
            std::weak_ptr<Node> weak = weak_from_this();
            runAction(engine::Sequence::create({engine::DelayTime::create(kLoadRetryTime), engine::CallFunc::create([weak] {
                                                    if (auto self = std::static_pointer_cast<GameLevel>(weak.lock()))
                                                        self->markAsFullyShown();
                                                })}));
            return;
        }
    }
    // The rules are switched first, so the delegate's levelShown and the tutorial's listeners find
    // the level already marked as shown.
    m_play.setFullyShown(true);
    logStart();
    startTutorial();
}

void GameLevel::hide()
{
    // Cleared before the slide starts, not after it, so the level no longer counts as shown while
    // it moves out.
    m_play.setFullyShown(false);
    std::weak_ptr<Node> weak = weak_from_this();
    runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(engine::MoveTo::create(kSlideTime, {-2 * m_window.width, getPositionY()})),
         engine::CallFunc::create([weak] {
             if (auto self = std::static_pointer_cast<GameLevel>(weak.lock()))
                 if (auto d = self->delegate()) d->levelHidden();
         })}));
}

void GameLevel::startTutorial()
{
    platform::NotificationCenter::shared().postNotification("startTutorial");
}

// ---------------------------------------------------------------- win and hint

void GameLevel::runWinSequence()
{
    // Stays set until unloadPlandrelCache clears it two seconds later, so isRulersAnimationActive
    // is true for the whole sequence.
    m_winAnimation = true;
    for (std::size_t i = 0; i < m_plandrelGroups.size(); ++i) {
        auto g = groupAt(i);
        if (!g) continue;
        if (m_usePlandrelColor) g->changePiecesColorTo(m_plandrelColor);
        g->finalizeAutomaticaly();
    }
    auto& centre = platform::NotificationCenter::shared();
    centre.postNotification("eventShowSplashScreen");
    platform::PlistValue info = platform::PlistValue::dictionary();
    // The pack id is 0 unless setLevelPackID was called, so set it before the level can be won.
    info.set("levelPackID", static_cast<int64_t>(m_levelPackID));
    centre.postNotification("eventLevelCompleteAnimation", info);
    if (auto image = finalImage()) image->show();
    if (isTutorial()) centre.postNotification("completeTutorial");
    PlaySounds::playEffect(kShutterEffect);
    std::weak_ptr<Node> weak = weak_from_this();
    runAction(engine::Sequence::create({engine::DelayTime::create(kWinToCompletedTime), engine::CallFunc::create([weak] {
                                            auto self = std::static_pointer_cast<GameLevel>(weak.lock());
                                            if (!self) return;
                                            // The flag is cleared before the delegate is told, so
                                            // levelCompleted already sees the win animation as
                                            // over.
                                            self->unloadPlandrelCache();
                                            if (auto d = self->delegate()) d->levelCompleted();
                                        })}));
}

void GameLevel::showHint()
{
    // The rules go first; the event that follows reports the play time as it stands after this
    // call.
    m_play.showHint();
    logUseSolution();
}

std::array<float, 3> GameLevel::convertTimeToStars(float seconds, GameMode mode)
{
    return LevelScore::convertTimeToStars(seconds, mode);
}

float GameLevel::roundPercents(float value)
{
    return LevelScore::roundPercents(value);
}

// ---------------------------------------------------------------- logging

void GameLevel::logWithCommonParameters(const std::string& event,
                                        std::vector<std::pair<std::string, std::string>> extra)
{
    LogDetails details;
    // Without a provider the defaults stay: an empty pack name, not played before and no hints
    // left.
    if (auto& p = logDetailsProvider()) details = p(*this);
    platform::AnalyticsParameters params{
        {"levelpack_name", details.levelpackName},
        {"levelpack_id", formatInt(m_levelPackID)},
        {"level_name", LocalizationHelper::localizeString(m_levelName, "en",
                                                                 LocalizationHelper::kLevelNamesTable)},
        {"level_id", formatInt(m_levelID)},
        {"game_mode", modeName(gameMode())},
    };
    // Extra parameters follow the common ones. The vector was taken by value, so its strings can
    // be moved out.
    for (auto& e : extra) params.push_back(std::move(e));
    LogAPIHelper::logEvent(event, params);
}

void GameLevel::logStart()
{
    // The delegate hears levelShown from here, before the event is logged. An override of this
    // hook has to call the base or notify the delegate itself.
    if (auto d = delegate()) d->levelShown();
    LogDetails details;
    if (auto& p = logDetailsProvider()) details = p(*this);
    logWithCommonParameters(analytics::kGameStartLevel, {{"already_played", details.alreadyPlayed ? "yes" : "no"}});
}

void GameLevel::logUseSolution()
{
    LogDetails details;
    if (auto& p = logDetailsProvider()) details = p(*this);
    char time[32];
    // Two decimals: 83.456 seconds is sent as "83.46".
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(m_play.playTime()));
    logWithCommonParameters(analytics::kIapUseSolution, {{"time", time}, {"left", formatInt(details.hintsLeft)}});
}

void GameLevel::cancelLevel()
{
    // Also drops waiting steps such as a load retry, the end of a slide or the delayed
    // levelCompleted, so none of them fires after a cancel.
    stopAllActions();
    logWithCommonParameters(analytics::kGameRestartLevel, {});
}

// ---------------------------------------------------------------- engine

void GameLevel::onEnter()
{
    engine::Layer::onEnter();
    scheduleUpdate();
    cleanupOnEnter();
}

void GameLevel::cleanupOnEnter()
{
    // Registration is part of this overridable hook, so an override that does not call the base
    // leaves it out. onExit removes the delegate again.
    registerWithTouchDispatcher();
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void GameLevel::registerWithTouchDispatcher()
{
    engine::Director::shared().getTouchDispatcher().addStandardDelegate(this, kTouchPriority);
}

void GameLevel::onExit()
{
    // The rules must let go of their bare pointers before the children are removed, or they would
    // point at destroyed nodes. Entering again does not rebuild the groups.
    m_play.setGroups({});
    m_play.setTurnMarker(nullptr);
    removeAllChildrenWithCleanup(true);
    engine::Director::shared().getTouchDispatcher().removeDelegate(this);
    engine::Layer::onExit();
}

void GameLevel::update(float dt)
{
    m_play.update(dt);
}

std::vector<LevelTouch> GameLevel::toLevelTouches(const engine::TouchSet& touches) const
{
    std::vector<LevelTouch> out;
    float h = engine::Director::shared().getTouchDispatcher().getViewHeight();
    // Null touches are skipped, so the result can be shorter than the set.
    for (const auto& t : touches)
        if (t) out.push_back({t->getId(), t->getLocationInView(h), t->getPreviousLocationInView(h)});
    return out;
}

void GameLevel::ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    // The rules get both the touches that changed and all touches of the event, as plain values
    // free of engine types.
    m_play.touchesBegan(toLevelTouches(touches), toLevelTouches(event.allTouches));
}

void GameLevel::ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    m_play.touchesMoved(toLevelTouches(touches), toLevelTouches(event.allTouches));
}

void GameLevel::ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    m_play.touchesEnded(toLevelTouches(touches), toLevelTouches(event.allTouches));
}

void GameLevel::ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    // A cancelled touch is handled as a lifted finger, so the rules need no separate case for it.
    m_play.touchesEnded(toLevelTouches(touches), toLevelTouches(event.allTouches));
}

void GameLevel::dumpState(nlohmann::json& state) const
{
    // Enums are written as numbers, so reordering their values changes what a dump means.
    state["state"] = static_cast<int>(m_play.state());
    state["gameMode"] = static_cast<unsigned>(gameMode());
    state["currentGroup"] = m_play.currentGroup();
    state["playTime"] = m_play.playTime();
    state["tutorialLevelStep"] = tutorialLevelStep();
    state["fullyShown"] = m_play.isFullyShown();
    state["correctPositionHoldTime"] = m_play.correctPositionHoldTime();
    state["planesFile"] = m_planesNumber;
    state["levelName"] = m_levelName;
}

} // namespace play
