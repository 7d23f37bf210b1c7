/*
 * Holds the pieces of one group as child nodes and turns them as a whole. Each visit steps the
 * orientation once, combines it with the node's scale into the draw transform, and then lets the
 * base class draw. Colour, dimming and hiding are passed on to every piece. A group's pose leaves
 * through getState and comes back through plandrelIsTutorial.
 */
#include "play/puzzle/Plandrel.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlayRandom.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr std::size_t kMatrixNumbers = 16;

// Scripted start turns of the first tutorial steps.
constexpr engine::Vec3 kTutorialStep1Turn{90, 0, 0};
constexpr float kTutorialStep2Spin = 140.0f;
constexpr engine::Vec3 kTutorialStep3Turn{100, -25, 0};

float randomTurn(PlayRandom& random)
{
    // The sign is drawn before the size, two numbers per call, so changing this order changes the
    // layout a given random sequence produces.
    bool positive = random.uniform() > 0.5f;
    float size = Plandrel::kRandomTurnMin + Plandrel::kRandomTurnSpan * random.uniform();
    return positive ? size : -size;
}

} // namespace

Plandrel::Plandrel()
{
    setScale(PlayDevice::current().tablet ? kTabletScale : kPhoneScale);
    // Gives the group a usable transform before its first frame, so the scale has to be set first.
    // Depth is left unscaled.
    m_drawTransform = engine::Mat4::scaling(getScaleX(), getScaleY(), 1);
}

PlandrelRef Plandrel::plandrelIsTutorial(bool isTutorial, unsigned tutorialStep, const SavedGroupState* state)
{
    auto group = std::make_shared<Plandrel>();
    // A saved pose takes priority over the scripted tutorial starts. If its matrix list is too
    // short, the orientation keeps its default and only the saved spin is applied.
    if (state) {
        engine::Mat4 m;
        if (convertNSArray(state->modelViewMatrix, m)) group->m_orientation.setMatrix(m);
        group->setRotation2D(state->rotation2D);
        return group;
    }
    if (isTutorial && tutorialStep == 1) {
        group->m_orientation.setInitial3DRotation(kTutorialStep1Turn);
    } else if (isTutorial && tutorialStep == 2) {
        group->m_orientation.setRotation2D(kTutorialStep2Spin);
    } else if (isTutorial && tutorialStep == 3) {
        group->m_orientation.setInitial3DRotation(kTutorialStep3Turn);
    } else {
        // Not a tutorial, steps 4 and 5, and the later tutorial levels (step 0).
        PlayRandom& random = PlayRandom::shared();
        float x = randomTurn(random);
        float y = randomTurn(random);
        group->m_orientation.setInitial3DRotation({x, y, 0});
    }
    return group;
}

void Plandrel::addPiece(const PlandrelPieceRef& piece, int pieceID)
{
    addChild(piece);
    m_piecesIDs.push_back(pieceID);
    // The new piece may still be loading, so the remembered answer is dropped and applyFrame asks
    // the pieces again. Until then LevelPlay cannot count the group as solved.
    m_loaded = false;
}

template <typename F>
void Plandrel::forEachPiece(F&& f)
{
    // Children that are not pieces are skipped by the cast.
    for (const auto& child : getChildren())
        if (auto piece = std::dynamic_pointer_cast<PlandrelPiece>(child)) f(*piece);
}

void Plandrel::finalizeAutomaticaly()
{
    m_orientation.finish();
    // The action is run by this node, so a strong pointer in its callback would make the node keep
    // itself alive. With a weak one, the callback does nothing if the group has gone by then.
    std::weak_ptr<Node> weak = weak_from_this();
    runAction(engine::Sequence::create({engine::DelayTime::create(kHideDelay), engine::CallFunc::create([weak] {
                                            if (auto self = std::static_pointer_cast<Plandrel>(weak.lock()))
                                                self->hide();
                                        })}));
}

void Plandrel::hide()
{
    runAction(engine::FadeTo::create(kHideTime, 0));
    forEachPiece([](PlandrelPiece& p) { p.hide(); });
}

void Plandrel::setPlandrelColorTo(engine::Color3B colour)
{
    forEachPiece([&](PlandrelPiece& p) { p.setColorTo(colour); });
}

void Plandrel::changePiecesColorTo(engine::Color3B colour)
{
    forEachPiece([&](PlandrelPiece& p) { p.setColorWithAnimationTo(colour); });
}

void Plandrel::dimmOutPieces()
{
    forEachPiece([](PlandrelPiece& p) { p.dimmOut(); });
}

void Plandrel::dimmInPieces()
{
    forEachPiece([](PlandrelPiece& p) { p.dimmIn(); });
}

SavedGroupState Plandrel::getState() const
{
    SavedGroupState s;
    s.rotation2D = m_orientation.rotation2D();
    s.piecesIDs = m_piecesIDs;
    // Only the orientation is saved, without the scale, which the constructor picks again for the
    // current device.
    s.modelViewMatrix = convert3DTransformToNSArray(m_orientation.matrix());
    return s;
}

std::vector<float> Plandrel::convert3DTransformToNSArray(const engine::Mat4& m)
{
    // Written in storage order, which convertNSArray reads back, so the two must change together.
    return {m.m.begin(), m.m.end()};
}

bool Plandrel::convertNSArray(const std::vector<float>& list, engine::Mat4& m)
{
    // A short list leaves m untouched, so the caller's matrix is never half filled; extra numbers
    // are ignored.
    if (list.size() < kMatrixNumbers) return false;
    for (std::size_t i = 0; i < kMatrixNumbers; ++i) m.m[i] = list[i];
    return true;
}

void Plandrel::applyFrame(const engine::Mat4& parentTransform)
{
    m_drawTransform = m_orientation.step(parentTransform) * engine::Mat4::scaling(getScaleX(), getScaleY(), 1);
    // Asks every frame until all pieces are ready, then stops asking until addPiece resets the
    // flag. One unready piece out of three keeps it false, while a group without pieces counts as
    // loaded.
    if (!m_loaded) {
        bool all = true;
        forEachPiece([&](PlandrelPiece& p) { all = all && p.isLoaded(); });
        m_loaded = all;
    }
}

void Plandrel::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform)
{
    // A hidden group skips applyFrame as well, so its orientation does not step and its loaded
    // flag cannot become true while it is invisible.
    if (!isVisible()) return;
    applyFrame(parentTransform);
    CustomNode::visit(renderer, parentTransform);
}

void Plandrel::dumpState(nlohmann::json& state) const
{
    // Uses the same number list as getState, so a dump can be compared directly with a saved
    // state.
    state["matrix"] = convert3DTransformToNSArray(m_orientation.matrix());
    state["rotation2D"] = m_orientation.rotation2D();
    state["loaded"] = m_loaded;
    state["hint"] = m_orientation.isInHintMode();
    engine::Vec3 r = m_orientation.rotation3D();
    state["rotation3D"] = {r.x, r.y, r.z};
    state["upsideDownOrReversed"] = m_orientation.isUpsideDownOrReversed();
}

} // namespace play
