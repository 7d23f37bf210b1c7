// The saved pose of one group of planes: in-plane rotation, the pieces that
// belong to the group and its 4x4 transform (16 numbers, column order).
#pragma once

#include "platform/data/Archivable.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class KeyedUnarchiver;
}

namespace progress {

class PlandrelState;
using PlandrelStateRef = std::shared_ptr<PlandrelState>;
using PlandrelStateList = std::vector<PlandrelStateRef>;

class PlandrelState final : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PlandrelState";
    static constexpr std::size_t kMatrixSize = 16;

    static PlandrelStateRef create() { return std::make_shared<PlandrelState>(); }

    float rotation2D() const { return m_rotation2D; }
    void setRotation2D(float degrees) { m_rotation2D = degrees; }

    const std::optional<std::vector<int>>& piecesIDs() const { return m_piecesIDs; }
    void setPiecesIDs(std::optional<std::vector<int>> ids) { m_piecesIDs = std::move(ids); }

    const std::optional<std::vector<float>>& modelViewMatrix() const { return m_modelViewMatrix; }
    void setModelViewMatrix(std::optional<std::vector<float>> matrix) { m_modelViewMatrix = std::move(matrix); }

    // Linear search of the piece ids; false without a list.
    bool containsPieceWithID(int pieceID) const;

    // A pose can be restored only from exactly 16 finite numbers.
    bool hasUsableMatrix() const;

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<PlandrelState> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    float m_rotation2D = 0.0f;
    std::optional<std::vector<int>> m_piecesIDs;
    std::optional<std::vector<float>> m_modelViewMatrix;
};

} // namespace progress
