/*
 * Acts as the hub of the editing screen: the steps call it through a weak delegate, and it answers
 * by changing its child nodes and the level's state. Line art from a step, a theme change or a
 * reopened file goes through image(), which rebuilds the canvas and starts writing the undo
 * picture. Reopening a file chains a worker read, loadLevelWithData, the background's asynchronous
 * load and backgroundFinishedAsyncLoading, with the level parked in m_loadedLevelData meanwhile.
 * Children are looked up by tag at each use, so a removed one reads as null.
 */
#include "editor/scene/PDEditor.h"

#include "editor/level/PDEditorLevelData.h"
#include "editor/level/PDLevelFile.h"
#include "editor/scene/PDEditorLevelImage.h"
#include "editor/steps/PDEditorStepFactory.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "play/game/WhiteSplash.h"
#include "play/hud/BackToMenuButton.h"
#include "play/hud/HUDArt.h"
#include "play/hud/RestartButton.h"
#include "play/puzzle/PlayRandom.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Taken from the filters, so the canvas and the line art they produce keep the same size.
constexpr float kCanvasWidth = PDImageFilters::kCanvasWidth;
constexpr float kCanvasHeight = PDImageFilters::kCanvasHeight;
// The canvas on screen: the whole window on tablets, smaller on phones.
constexpr float kTabletCanvasScale = 1.0f, kRetinaTabletCanvasScale = 2.0f;
// The plain phone value is half the retina one; mapToCanvas makes up for it by dividing by 2k
// there, so both give the same divisor: 0.9 * 1.05 = 2 * 0.45 * 1.05 = 0.945.
constexpr float kRetinaPhoneCanvasScale = 0.9f, kPhoneCanvasScale = 0.45f;
// Stamps land a little inside the canvas's on-screen box on phones.
constexpr float kPhoneStampShrink = 1.05f;
constexpr float kPhoneStampRaise = 40;
// In pixels; eraseLevelImageFromPoint converts it to points before use.
constexpr float kTallPhoneShiftPixels = 176;
constexpr int kFullTurnDegrees = 360;
// What erasing takes away: the stamp keeps the canvas's colour where it is
// clear and removes alpha where it is opaque.
constexpr engine::BlendFunc kEraseBlend{0x0000, 0x0303}; // ZERO, ONE_MINUS_SRC_ALPHA

// init loads these before it builds any node, since the nodes take their pictures from them.
const char* const kSheets[] = {"hud_global", "hud_game",           "tutorial_atlas", "hud_editor",
                               "ingame_menu", "levelpack_elements", "editor_elements"};

float canvasScaleForDevice()
{
    bool tablet = PDHelper::currentDeviceIsiPad(), retina = PDHelper::isRetinaDisplay();
    if (tablet) return retina ? kRetinaTabletCanvasScale : kTabletCanvasScale;
    return retina ? kRetinaPhoneCanvasScale : kPhoneCanvasScale;
}

} // namespace

engine::SceneRef PDEditor::scene() { return PDScene::sceneWithLayer(editor()); }

// init cannot run from the constructor: it calls self(), which needs a shared_ptr that already
// owns the editor.
PDEditorRef PDEditor::editor()
{
    auto e = std::make_shared<PDEditor>();
    e->init();
    return e;
}

engine::SceneRef PDEditor::sceneWithLevel(const std::string& path)
{
    return PDScene::sceneWithLayer(editorWithLevel(path));
}

// Returns before the level is read. The editor comes back showing its loading step, and the level
// or the first step replaces that later.
PDEditorRef PDEditor::editorWithLevel(const std::string& path)
{
    auto e = editor();
    e->loadLevelFromFile(path);
    return e;
}

// init registers the observer, so an editor dropped without ever reaching onExit still has to take
// it back here.
PDEditor::~PDEditor()
{
    platform::NotificationCenter::shared().removeObserver(this);
}

void PDEditor::init()
{
    progress::GameData::updateSpecialLevelPacksState();
    LogAPIHelper::editorOpen();
    m_newLevel = true;
    loadTextureAtlases(std::vector<std::string>(std::begin(kSheets), std::end(kSheets)));
    // Replaces the fixed seed from the member's initialiser, so stamp rotations differ from one
    // editor to the next.
    m_stampTurns.seed(play::PlayRandom::shared().next32());

    engine::Size win = engine::Director::shared().getWinSize();
    auto backgrounds = engine::Node::create();
    addChild(backgrounds, 0, kBackgroundsLayerTag);
    backgrounds->addChild(Background::backgroundWithImage(kStartBackground), 0, kBackgroundTag);
    // An empty holder that gives the canvas its own parent: removeCanvas can drop all of the
    // holder's children without touching the rest of the scene.
    addChild(engine::Sprite::create(), 0, kCanvasHolderTag);
    // The trace is the brush the player sees under the finger. The one that erases,
    // m_erasingBrush, is a separate sprite that never joins the scene and is drawn only into the
    // canvas.
    m_erasingBrushTrace = play::HUDArt::file(kBrushPicture);
    m_erasingBrushTrace->setVisible(false);
    addChild(m_erasingBrushTrace);

    auto me = std::static_pointer_cast<PDEditor>(self());
    // Weak, because the editor owns the manager and through it the steps; a strong delegate would
    // close a cycle and keep the editor alive.
    std::weak_ptr<PDEditorStepDelegate> delegate = std::static_pointer_cast<PDEditorStepDelegate>(me);
    std::vector<PDEditorStepRef> steps;
    for (int tag : PDEditorStepsManager::kStepOrder) {
        auto step = PDEditorStepFactory::stepWithTag(tag);
        // The action selection works without the editor.
        if (tag != PDEditorStepsManager::kActionSelection) step->setDelegate(delegate);
        steps.push_back(step);
    }
    auto manager = PDEditorStepsManager::stepsManagerWithSteps(std::move(steps));
    addChild(manager, 0, kStepsManagerTag);
    // The menus do not exist yet at this point, so a step that calls back while it is being shown
    // gets null from getMenu and getIngameMenu.
    manager->showFirstStep();

    addChild(play::WhiteSplash::splash(win), 0, kSplashTag);

    std::weak_ptr<PDEditor> weak = me;
    // Builds a callback from a member function. The menus holding these callbacks are children of
    // the editor, so the capture is weak, and a click after the editor is gone does nothing.
    auto call = [weak](void (PDEditor::*method)()) {
        return [weak, method]() {
            if (auto e = weak.lock()) ((*e).*method)();
        };
    };
    auto back = play::BackToMenuButton::backToMenuButtonWithTarget(
        [f = call(&PDEditor::menuButtonClicked)](engine::MenuItem*) { f(); });
    // The anchor is the button's own top left corner, so placing it at (0, win.height) puts it
    // flush with the window's corner.
    back->setAnchorPoint({0, 1});
    back->setPosition(0, win.height);
    back->setInitialPosition({0, win.height});
    back->setTag(kBackToMenuTag);
    // Kept for the layout the players know; it has nothing to restart here.
    auto restart = play::RestartButton::buttonWithTarget([](engine::MenuItem*) {});
    restart->setAnchorPoint({1, 1});
    restart->setPosition(win.width, win.height);
    restart->setInitialPosition({win.width, win.height});
    restart->setTag(kRestartTag);
    restart->hideInstanlty();
    auto menu = engine::Menu::create({back, restart});
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);

    PDEditorMenu::Actions actions;
    actions.continueSelector = call(&PDEditor::continueButtonClicked);
    actions.loadSelector = call(&PDEditor::loadLevelButtonClicked);
    actions.newLevelSelector = call(&PDEditor::newLevelButtonClicked);
    actions.mainMenuSelector = call(&PDEditor::mainMenuButtonClicked);
    addChild(PDEditorMenu::menuTarget(std::move(actions)), 0, kIngameMenuTag);

    m_erasingBrush = play::HUDArt::file(kBrushPicture);
    m_erasingBrush->setBlendFunc(kEraseBlend);
    // An opaque brush pixel at opacity 20 takes 20/255, about 8%, of the alpha left under it. Ten
    // overlapping stamps leave about 0.92^10, or 44%, so erasing builds up gradually along a
    // stroke.
    m_erasingBrush->setOpacity(kBrushStampOpacity);

    // Assigned after showFirstStep, so anything the first step set through the delegate while
    // appearing is overwritten by these starting values.
    m_filterRate = kDefaultFilterRate;
    m_useInvertedLinesColor = false;
    m_levelColor = {255, 255, 255};
    m_themeID = kDefaultThemeID;
    m_levelFileID = 0;
    m_levelWasEdited = true;
    m_levelNameForSharing.clear();
    m_authorNameForSharing.clear();

    platform::NotificationCenter::shared().addObserver(this, kSplashNotification, [weak](const platform::Notification&) {
        if (auto e = weak.lock()) e->showSplashScreen();
    });
}

// ---- pictures ----

EditorImageRef PDEditor::getCurrentLevelImageFromCanvas()
{
    // Reads back what is on the canvas, erased parts included, whereas m_currentLevelImage stays
    // as image() last received it. Null when there is no canvas.
    auto canvas = getCanvas();
    if (!canvas) return nullptr;
    return std::make_shared<const engine::Image>(canvas->readPixels());
}

void PDEditor::image(EditorImageRef original, EditorImageRef result, bool showOnCanvas)
{
    image(std::move(original), std::move(result), false, showOnCanvas);
}

// The single entry for new pictures. A null original keeps the photo already held; a null result
// updates only the photo and its flag, leaving canvas and undo picture alone.
void PDEditor::image(EditorImageRef original, EditorImageRef result, bool loadedFromDisk, bool showOnCanvas)
{
    // Shared ownership: handing back the photo the editor already holds keeps it.
    if (original) m_currentOriginalLevelImage = std::move(original);
    m_originalImageLoadedFromDisk = loadedFromDisk;
    if (!result) return;
    m_currentLevelImage = std::move(result);
    // A fresh canvas discards earlier erasing, position and running slides. It is hidden when the
    // caller wants to bring it in later with showCanvas.
    setCurrentCanvasImageTo(m_currentLevelImage, true, !showOnCanvas);
    // Makes this picture the one that undoLastErasingOperation goes back to.
    saveCurrentImageOnDisk();
}

std::shared_ptr<engine::RenderTexture> PDEditor::getCanvas() const
{
    auto holder = getChildByTag(kCanvasHolderTag);
    return holder ? holder->getChildByTag<engine::RenderTexture>(kCanvasTag) : nullptr;
}

void PDEditor::setCurrentCanvasImageTo(const EditorImageRef& image, bool andCreateNewCanvas, bool andHideCanvas)
{
    auto holder = getChildByTag(kCanvasHolderTag);
    // Checked before anything is removed, so a null or empty picture leaves the present canvas as
    // it was.
    if (!holder || !image || image->empty()) return;
    engine::Size win = engine::Director::shared().getWinSize();
    auto canvas = getCanvas();
    if (andCreateNewCanvas || !canvas) {
        holder->removeAllChildren();
        canvas = engine::RenderTexture::create(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                               engine::RenderTexture::PixelFormat::RGBA8888, false);
        if (!canvas) return;
        canvas->setAnchorPoint({0.5f, 0.5f});
        canvas->setPosition(win.width / 2, win.height / 2);
        holder->addChild(canvas, 0, kCanvasTag);
    } else {
        // Reuse keeps the canvas's position and visibility. The old pixels must be cleared first,
        // or the new line art would blend over them.
        canvas->clear({0, 0, 0, 0});
    }
    // This only ever hides: passing false does not reveal a reused canvas that is already hidden.
    if (andHideCanvas) canvas->setVisible(false);
    // Depth and scale are neutral while the picture is drawn in, and get their on-screen values
    // after end(), so the display scale does not enter the stored pixels.
    canvas->setVertexZ(0);
    canvas->setScale(1);
    float contentScale = engine::Director::shared().getContentScaleFactor();
    auto picture = PDEditorLevelImage::imageWithImage(*image, contentScale);
    // Positions are in points, the canvas size in pixels. With a content scale of 2 the centre of
    // the 1024 x 768 canvas is (256, 192) points, which is pixel (512, 384).
    picture->setPosition(0.5f * kCanvasWidth / contentScale, 0.5f * kCanvasHeight / contentScale);
    picture->showInstantly();
    canvas->begin();
    canvas->visitNode(*picture);
    canvas->end();
    canvas->setVertexZ(kCanvasDepth);
    canvas->setScale(canvasScaleForDevice());
    // A newly created canvas has no tint yet, so the level colour has to be applied again after
    // each rebuild.
    changeCanvasColorTo(m_levelColor);
}

// Tints at display time; the canvas pixels do not change, so a new colour needs no redraw of the
// line art. The brush trace follows, to match the lines.
void PDEditor::changeCanvasColorTo(engine::Color3B colour)
{
    if (auto canvas = getCanvas())
        if (const auto& sprite = canvas->getSprite()) sprite->setColor(colour);
    if (m_erasingBrushTrace) m_erasingBrushTrace->setColor(colour);
}

void PDEditor::removeCanvas()
{
    if (auto holder = getChildByTag(kCanvasHolderTag)) holder->removeAllChildren();
}

void PDEditor::hideCanvasInstantly()
{
    if (auto canvas = getCanvas()) canvas->setVisible(false);
}

void PDEditor::showCanvasInstantly()
{
    // Puts the canvas back in the centre because hideCanvas leaves it beyond the left edge. It
    // does not stop a slide that is still running.
    auto canvas = getCanvas();
    if (!canvas) return;
    engine::Size win = engine::Director::shared().getWinSize();
    canvas->setPosition(win.width / 2, win.height / 2);
    canvas->setVisible(true);
}

// Slides the canvas out to the left and returns the duration, so the caller can time what follows;
// the duration is the same without a canvas. In a window 1024 wide the centre moves from 512 to
// -512. The canvas stays marked visible.
float PDEditor::hideCanvas()
{
    auto canvas = getCanvas();
    if (!canvas) return kCanvasSlideSeconds;
    engine::Size win = engine::Director::shared().getWinSize();
    canvas->stopAllActions();
    canvas->runAction(engine::EaseBackIn::create(engine::MoveTo::create(kCanvasSlideSeconds, {-win.width / 2, win.height / 2})));
    return kCanvasSlideSeconds;
}

float PDEditor::showCanvas()
{
    auto canvas = getCanvas();
    if (!canvas) return kCanvasSlideSeconds;
    engine::Size win = engine::Director::shared().getWinSize();
    canvas->stopAllActions();
    // Each entry starts from the right, wherever the last slide ended: in a window 1024 wide the
    // centre goes from 1536 to 512.
    canvas->setPosition(1.5f * win.width, win.height / 2);
    canvas->setVisible(true);
    canvas->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kCanvasSlideSeconds, {win.width / 2, win.height / 2})));
    return kCanvasSlideSeconds;
}

void PDEditor::showSplashScreen()
{
    if (auto splash = getChildByTag<play::WhiteSplash>(kSplashTag)) splash->blink();
}

// ---- undo ----

void PDEditor::saveCurrentImageOnDisk()
{
    // The task keeps its own reference, so image() may replace m_currentLevelImage while the write
    // is still running.
    EditorImageRef picture = m_currentLevelImage;
    if (!picture) return;
    auto pending = m_undoWritesPending;
    // Counted before the task is queued, so an undo straight after this call already sees the
    // write as pending and does not read an older file.
    ++*pending;
    auto path = platform::Files::documentsPath(kUndoImageFile);
    // Written to a temporary file and renamed, so the file is whole or absent.
    m_undoWriter.submit([picture, pending, path] {
        // PNG holds straight alpha.
        engine::Image straight = *picture;
        // Works on a copy, because the shared picture is const and the canvas needs it
        // premultiplied.
        straight.unpremultiplyAlpha();
        auto written = straight.writePng(path.string());
        if (!written) PDLog("undo picture not written: %s", written.error().c_str());
        // Runs after a failed write too; otherwise undo would take the file as pending for good.
        --*pending;
    });
}

// Goes back to the picture last given to image(), not by one stroke: all erasing done on the
// canvas since then disappears together.
void PDEditor::undoLastErasingOperation()
{
    EditorImageRef picture;
    if (!undoImageWritePending()) {
        auto loaded = engine::Image::load(platform::Files::documentsPath(kUndoImageFile).string());
        if (loaded && !loaded.value().empty()) {
            engine::Image undo = std::move(loaded.value());
            // PNG keeps straight alpha; the canvas wants it premultiplied.
            if (!undo.premultiplied()) undo.premultiplyAlpha();
            picture = std::make_shared<const engine::Image>(std::move(undo));
        }
    }
    // While the file is missing or still being written, the line art in
    // memory is the same picture.
    if (!picture) picture = m_currentLevelImage;
    // Redraws into the existing canvas, so it stays where it is on screen.
    setCurrentCanvasImageTo(picture, false, false);
}

// ---- erasing ----

engine::Vec2 PDEditor::mapToCanvas(engine::Vec2 p, float k) const
{
    // Used on phones only, where the canvas is drawn smaller than its own size. On retina with k =
    // 0.945, x = 472.5 maps to 500. Otherwise the caller has already doubled the point and k is
    // 0.4725, so 2k gives the same divisor, and y is raised by 40 first.
    bool retina = PDHelper::isRetinaDisplay();
    if (retina) return {p.x / k, p.y / k};
    return {p.x / (2 * k), (p.y + kPhoneStampRaise) / (2 * k)};
}

void PDEditor::eraseLevelImageFromPoint(engine::Vec2 from, engine::Vec2 to, float scale)
{
    // Must come before the conversions below, which overwrite to and scale: the trace is placed in
    // scene coordinates, the stamps in canvas coordinates.
    m_erasingBrushTrace->setPosition(to);
    m_erasingBrushTrace->setScale(scale);
    m_erasingBrushTrace->setVisible(true);
    auto canvas = getCanvas();
    if (!canvas) return;

    bool tablet = PDHelper::currentDeviceIsiPad(), retina = PDHelper::isRetinaDisplay();
    // The canvas is shown at twice its size on a retina tablet, so a touch at (800, 600) falls on
    // canvas point (400, 300). Plain phones go the other way; plain tablets and retina phones need
    // no change here.
    if (tablet && retina) {
        from = from * 0.5f;
        to = to * 0.5f;
        scale *= 0.5f;
    } else if (!tablet && !retina) {
        from = from * 2.0f;
        to = to * 2.0f;
        scale *= 2.0f;
    }
    if (PDHelper::currentDeviceIsiPhone5()) {
        // Applied before the division by k, so the shift is in screen units. If it converts to 88
        // points, x loses 44 and y gains 22.
        float c = PDHelper::convertPixelsToPoints(kTallPhoneShiftPixels);
        for (auto* p : {&from, &to}) {
            p->x -= c / 2;
            p->y += c / 4;
        }
    }
    if (!tablet) {
        // Reads the scale that setCurrentCanvasImageTo put on the canvas, for instance 0.9 * 1.05
        // = 0.945 on a retina phone.
        float k = canvas->getScale() * kPhoneStampShrink;
        from = mapToCanvas(from, k);
        to = mapToCanvas(to, k);
    }

    canvas->begin();
    float d = std::hypot(to.x - from.x, to.y - from.y);
    // One stamp per unit of length, starting at from and stopping short of to. For d = 5.7 there
    // are five, at distances 0 to 4; the next segment is expected to begin at to. A length of 1 or
    // less draws nothing.
    if (d > 1) {
        for (int i = 0; i < static_cast<int>(std::trunc(d)); ++i) {
            float t = static_cast<float>(i) / d;
            m_erasingBrush->setPosition(from + (to - from) * t);
            // A random turn from 0 to 359 degrees keeps the brush's outline from repeating visibly
            // along the stroke.
            m_erasingBrush->setRotation(static_cast<float>(m_stampTurns() % kFullTurnDegrees));
            m_erasingBrush->setScale(scale);
            canvas->visitNode(*m_erasingBrush);
        }
    }
    canvas->end();
}

// Saves nothing: the undo picture must stay the one from before the stroke.
void PDEditor::erasingOperationEnded()
{
    LogAPIHelper::editorUseEraser();
    m_erasingBrushTrace->setVisible(false);
}

// ---- theme ----

void PDEditor::swapBackground(const BackgroundRef& background)
{
    if (auto layer = getBackgroundsLayer()) Background::swapInto(*layer, background, kBackgroundTag, kOldBackgroundTag);
}

void PDEditor::changeBackgroundTo(const BackgroundRef& background, bool inverted, EditorImageRef lines,
                                  engine::Color3B colour)
{
    // Colour first, because image() below rebuilds the canvas and tints it with m_levelColor. The
    // theme number is not touched here; it is set separately through setThemeID.
    m_useInvertedLinesColor = inverted;
    m_levelColor = colour;
    if (m_erasingBrushTrace) m_erasingBrushTrace->setColor(colour);
    swapBackground(background);
    // The null original keeps the photo, and passing the flag back unchanged keeps the record of
    // where that photo came from.
    image(nullptr, std::move(lines), m_originalImageLoadedFromDisk, true);
}

void PDEditor::themeSelectionScreenDisplayed()
{
    if (auto menu = getMenu())
        if (auto b = menu->getChildByTag<play::BackToMenuButton>(kBackToMenuTag)) b->hide();
}

void PDEditor::themeSelectionScreenRemoved()
{
    if (auto menu = getMenu())
        if (auto b = menu->getChildByTag<play::BackToMenuButton>(kBackToMenuTag)) b->show();
}

BackgroundRef PDEditor::getBackground() const
{
    auto layer = getBackgroundsLayer();
    return layer ? layer->getChildByTag<Background>(kBackgroundTag) : nullptr;
}

BackgroundRef PDEditor::getOldBackground() const
{
    auto layer = getBackgroundsLayer();
    return layer ? layer->getChildByTag<Background>(kOldBackgroundTag) : nullptr;
}

// Sets the number, line inversion and colour only; showing them is left to the caller. With five
// packs, 0 to 4 are valid and 7 becomes the default, 1.
void PDEditor::applyTheme(int themeID)
{
    const auto& packs = progress::GameData::getLevelPacks();
    // Compared as unsigned, so a negative theme is the default too.
    if (themeID < 0 || static_cast<unsigned>(themeID) >= packs.size()) themeID = kDefaultThemeID;
    m_themeID = themeID;
    // Checked again because the default itself can be out of range when there are fewer than two
    // packs; the inversion and colour then keep their earlier values.
    if (static_cast<unsigned>(themeID) < packs.size()) {
        m_useInvertedLinesColor = packs[static_cast<std::size_t>(themeID)]->useNegativeLines();
        m_levelColor = packs[static_cast<std::size_t>(themeID)]->plandrelColor();
    }
}

// ---- reopening a saved level ----

void PDEditor::loadLevelFromFile(const std::string& path)
{
    // Set as if the read will succeed, so the level already counts as saved and not new while it
    // loads. The failure branch below puts these back.
    m_levelWasEdited = false;
    m_newLevel = false;
    m_levelFileID = PDLevelFile::getLevelIDFromFilename(path);
    m_readingLevelFile = true;
    if (auto manager = getStepsManager()) manager->showLoadingStep();
    // Decoding three pictures takes longer than a frame: a worker reads them.
    platform::Workers::detach(
        std::static_pointer_cast<PDEditor>(self()), [path] { return PDEditorLevelData::getSavelLevelData(path); },
        [path](PDEditor& editor, PDEditorLevelDataRef record) {
            // The worker lambda captures only the path and leaves the editor alone; all changes to
            // the editor are made in this callback.
            editor.m_readingLevelFile = false;
            // The line art is required, while a missing photo is accepted and leaves originalImage
            // null.
            if (!record || !record->filteredImage) {
                PDLog("Level file %s does not open", path.c_str());
                editor.m_levelWasEdited = true;
                editor.m_newLevel = true;
                editor.m_levelFileID = 0;
                if (auto manager = editor.getStepsManager()) manager->showFirstStep();
                return;
            }
            LoadedLevel level;
            level.themeID = static_cast<int>(record->theme);
            if (record->originalImage)
                level.originalImage = std::make_shared<const engine::Image>(std::move(*record->originalImage));
            // The pixels are moved out of the record rather than copied, so the record must not be
            // used after this.
            level.filteredImage = std::make_shared<const engine::Image>(std::move(*record->filteredImage));
            editor.loadLevelWithData(std::move(level), PDLevelFile::getLevelIDFromFilename(path));
        });
}

void PDEditor::loadLevelWithData(LoadedLevel record, int fileID)
{
    if (auto menu = getIngameMenu()) menu->hideInstantly();
    removeCanvas();
    m_levelNameForSharing.clear();
    m_authorNameForSharing.clear();
    m_levelFileID = fileID;
    // Has to precede the choice of background, since it replaces an invalid m_themeID, and it also
    // sets the colour used when the canvas is built.
    applyTheme(record.themeID);
    m_levelWasEdited = false;
    m_newLevel = false;
    // loadLevelFromFile has normally shown the loading step already; showing it twice is avoided.
    if (auto manager = getStepsManager(); manager && manager->currentStep() != PDEditorStepsManager::kLoadingStepIndex)
        manager->showLoadingStep();
    // Parked until the background is ready. A second call before then replaces it, so the newest
    // level wins.
    m_loadedLevelData = std::move(record);
    const auto& packs = progress::GameData::getLevelPacks();
    std::string name = static_cast<unsigned>(m_themeID) < packs.size()
                           ? packs[static_cast<std::size_t>(m_themeID)]->background()
                           : std::string(kStartBackground);
    auto background = Background::asyncLoadingBackgroundWithImage(name);
    background->hideInstantly();
    // The delegate is set before loading starts, so the completion call cannot be missed.
    background->setDelegate(std::static_pointer_cast<PDEditor>(self()));
    // Kept in the scene while it loads, so it stays alive and its parts arrive.
    if (auto layer = getBackgroundsLayer()) layer->addChild(background, -1);
    background->startAsyncLoading();
}

void PDEditor::backgroundFinishedAsyncLoading(Background* loaded)
{
    if (!loaded) return;
    loaded->setDelegate({});
    // Drops a retry still waiting from an earlier call, so at most one is queued.
    stopAllActions();
    auto background = std::static_pointer_cast<Background>(loaded->self());
    auto manager = getStepsManager();
    if (manager && !manager->loadingStepIsDisplayed()) {
        // The loading step must have been read before the level replaces it.
        std::weak_ptr<Node> weak = weak_from_this();
        // Tries again every half second: if the loading step becomes displayed after 1.2 seconds,
        // the attempt at 1.5 goes through. The action belongs to the editor, so it holds the
        // editor weakly, but it holds the background strongly to keep it alive until then.
        runAction(engine::Sequence::create({engine::DelayTime::create(kBackgroundRetrySeconds),
                                            engine::CallFunc::create([weak, background] {
                                                if (auto e = std::static_pointer_cast<PDEditor>(weak.lock()))
                                                    e->backgroundFinishedAsyncLoading(background.get());
                                            })}));
        return;
    }
    swapBackground(background);
    changeCanvasColorTo(m_levelColor);
    if (m_loadedLevelData) {
        // Taken out and reset before use, so one parked level is applied once.
        LoadedLevel record = std::move(*m_loadedLevelData);
        m_loadedLevelData.reset();
        // Marks the photo as loaded from disk and builds the canvas hidden; showCanvas or
        // showCanvasInstantly reveals it.
        image(record.originalImage, record.filteredImage, true, false);
    }
    if (manager) manager->hideLoadingStepAndShowTestingStep();
}

// ---- name ----

void PDEditor::setLevelName(const std::string& name, const std::string& authorName)
{
    m_levelNameForSharing = name;
    m_authorNameForSharing = authorName;
}

// ---- menus ----

void PDEditor::menuButtonClicked()
{
    showMenu();
    LogAPIHelper::editorClickMenuButton();
}

void PDEditor::showMenu()
{
    LogAPIHelper::editorOpenMenu();
    if (auto menu = getIngameMenu()) menu->show();
}

void PDEditor::hideMenu()
{
    if (auto menu = getIngameMenu()) menu->hide();
}

void PDEditor::continueButtonClicked()
{
    LogAPIHelper::editorClickMenuContinueButton();
    hideMenu();
}

namespace {

// The tag is how didDismissWithButtonIndex later tells which menu entry asked. The question
// appears whether or not the level has been edited.
void askAboutUnsavedLevel(int tag, const std::shared_ptr<PDEditor>& editor)
{
    auto L = [](const char* key) { return LocalizationHelper::localizeString(key); };
    PDHelper::showAlertMessageWithTitle(L("editor_unsaved_title"), L("editor_unsaved_description"),
                                        L("editor_unsaved_no_button"), L("editor_unsaved_yes_button"), tag,
                                        std::static_pointer_cast<platform::AlertViewDelegate>(editor));
}

} // namespace

void PDEditor::loadLevelButtonClicked()
{
    LogAPIHelper::editorClickMenuLoadLevelButton();
    askAboutUnsavedLevel(kLoadLevelAlertTag, std::static_pointer_cast<PDEditor>(self()));
}

void PDEditor::newLevelButtonClicked()
{
    LogAPIHelper::editorClickMenuNewLevelButton();
    askAboutUnsavedLevel(kNewLevelAlertTag, std::static_pointer_cast<PDEditor>(self()));
}

void PDEditor::mainMenuButtonClicked()
{
    LogAPIHelper::editorClickMenuMainMenuButton();
    goTo(TargetScene::kMainMenu);
}

void PDEditor::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    // Index 0 is the "no" button, which leaves the editor as it is.
    if (buttonIndex == 0) return;
    if (alert.tag() == kLoadLevelAlertTag) goTo(TargetScene::kLoadLevelBrowser);
    else if (alert.tag() == kNewLevelAlertTag) goTo(TargetScene::kEditor);
}

void PDEditor::goTo(int target)
{
    LoadingScene::sceneWithTargetScene(target, kRouterBackground)->replaceRunningScene();
}

// ---- stage ----

void PDEditor::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this);
    // Delegates go first, so no step calls the editor while it is being dismantled. The children
    // must go before the texture purge, or their textures would still count as used. Afterwards
    // the tag lookups return null, which late callbacks check for.
    if (auto manager = getStepsManager()) manager->removeAllStepsDelegates();
    removeAllChildren();
    engine::TextureCache::shared().removeUnusedTextures();
    PDScene::onExit();
}

void PDEditor::dumpState(nlohmann::json& state) const
{
    state["themeID"] = m_themeID;
    state["filterRate"] = m_filterRate;
    state["useInvertedLinesColor"] = m_useInvertedLinesColor;
    state["levelColor"] = {m_levelColor.r, m_levelColor.g, m_levelColor.b};
    state["levelFileID"] = m_levelFileID;
    state["levelWasEdited"] = m_levelWasEdited;
    state["newLevel"] = m_newLevel;
    state["hasLevelImage"] = m_currentLevelImage != nullptr;
    state["levelName"] = m_levelNameForSharing;
    state["authorName"] = m_authorNameForSharing;
    state["levelSharingLink"] = m_levelSharingLink;
    // The key is absent once onExit has removed the manager.
    if (auto manager = getStepsManager()) state["currentStepTag"] = manager->getCurrentStepTag();
}
