// One rotatable group of planes. The level feeds it a turn and a spin each
// frame; every draw it applies the turn to its orientation and reads back
// how far it is from its solved pose.
#pragma once

#include "play/puzzle/CustomNode.h"
#include "play/puzzle/LevelGroup.h"
#include "play/puzzle/PlandrelOrientation.h"
#include "play/puzzle/PlandrelPiece.h"
#include "play/puzzle/SavedPlay.h"

#include <optional>
#include <vector>

namespace play {

class Plandrel;
using PlandrelRef = std::shared_ptr<Plandrel>;

class Plandrel final : public CustomNode, public LevelGroup {
public:
    static constexpr float kTabletScale = 1.54f;
    static constexpr float kPhoneScale = 1.737f;
    // Size of the random start turn about each axis: 30 to 180 degrees.
    static constexpr float kRandomTurnMin = 30.0f;
    static constexpr float kRandomTurnSpan = 150.0f;
    // The group fades out this long after it is finalised, over this long.
    static constexpr float kHideDelay = 1.0f;
    static constexpr float kHideTime = 1.0f;

    // A group in its start pose: the saved one, a tutorial step's scripted
    // one, or a random turn.
    static PlandrelRef plandrelIsTutorial(bool isTutorial, unsigned tutorialStep, const SavedGroupState* state);

    Plandrel();

    void addPiece(const PlandrelPieceRef& piece, int pieceID);
    const std::vector<int>& piecesIDs() const { return m_piecesIDs; }

    // ---- turning ----
    void setRotationSpeedX(float x, float y) override { m_orientation.setRotationSpeed(x, y); }
    void rotateIn2DBy(float degrees) override { m_orientation.rotateIn2DBy(degrees); }
    void setRotation2D(float degrees) { m_orientation.setRotation2D(degrees); }
    float rotation2D() const { return m_orientation.rotation2D(); }

    // ---- reading the pose ----
    float getDistanceToFinalPosition() const override { return m_orientation.distanceToFinalPosition(); }
    float getDistanceToFinalZPosition() const override { return m_orientation.distanceToFinalZPosition(); }
    bool isUpsideDownOrReversed() const override { return m_orientation.isUpsideDownOrReversed(); }
    bool isLoaded() const override { return m_loaded; }
    bool isInHintMode() const override { return m_orientation.isInHintMode(); }
    // The Euler z of the on-screen orientation (spin included).
    float getRotation2D() const override { return m_orientation.rotation3D().z; }
    const engine::Mat4& currentCalculatedMatrix() const { return m_orientation.matrix(); }
    const PlandrelOrientation& orientation() const { return m_orientation; }

    // ---- hint and finish ----
    void showHint() override { m_orientation.showHint(); }
    void updateTime(float dt) override { m_orientation.updateTime(dt); }
    void finalizeAutomaticaly();
    void hide();
    bool isFinishing() const { return m_orientation.isFinishing(); }

    // ---- pieces ----
    void setPlandrelColorTo(engine::Color3B colour);
    void changePiecesColorTo(engine::Color3B colour);
    void dimmOutPieces() override;
    void dimmInPieces() override;

    // ---- saved state ----
    SavedGroupState getState() const;
    static std::vector<float> convert3DTransformToNSArray(const engine::Mat4& m);
    // Reads elements 0 to 15; false (and no change) when there are fewer.
    static bool convertNSArray(const std::vector<float>& list, engine::Mat4& m);

    // ---- scene graph ----
    // The turn is applied once per drawn frame, here.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform) override;
    engine::Mat4 nodeToParentTransform() const override { return m_drawTransform; }
    std::string className() const override { return "Plandrel"; }
    void dumpState(nlohmann::json& state) const override;

    // For tests and benchmarks without a renderer: the per-draw work alone.
    void applyFrame(const engine::Mat4& parentTransform);

private:
    template <typename F>
    void forEachPiece(F&& f);

    PlandrelOrientation m_orientation;
    std::vector<int> m_piecesIDs;
    engine::Mat4 m_drawTransform;
    bool m_loaded = false;
};

} // namespace play
