/*
 * Holds the queries and the archive coding for one group's rotation, piece ids and matrix. The ids
 * and the matrix are optional, and absent ones are left out of the archive. The matrix is loaded
 * as found; LevelProgress later calls hasUsableMatrix and drops the whole slot if it fails.
 */
#include "progress/state/PlandrelState.h"

#include <algorithm>
#include <cmath>

namespace progress {

bool PlandrelState::containsPieceWithID(int pieceID) const
{
    // Without a list the answer is false for every id.
    return m_piecesIDs && std::find(m_piecesIDs->begin(), m_piecesIDs->end(), pieceID) != m_piecesIDs->end();
}

bool PlandrelState::hasUsableMatrix() const
{
    // The size must match exactly, and a single NaN or infinite element makes the matrix unusable.
    return m_modelViewMatrix && m_modelViewMatrix->size() == kMatrixSize
        && std::all_of(m_modelViewMatrix->begin(), m_modelViewMatrix->end(), [](float v) { return std::isfinite(v); });
}

} // namespace progress

#include "progress/state/ArchiveValues.h"

namespace progress {

namespace {
constexpr const char* kRotation2DKey = "rotation2D";
constexpr const char* kPiecesIDsKey = "piecesIDs";
constexpr const char* kModelViewMatrixKey = "modelViewMatrix";
}

void PlandrelState::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeFloat(kRotation2DKey, m_rotation2D);
    if (m_piecesIDs) ArchiveValues::encodeIntList(coder, kPiecesIDsKey, *m_piecesIDs);
    if (m_modelViewMatrix) ArchiveValues::encodeFloatList(coder, kModelViewMatrixKey, *m_modelViewMatrix);
}

std::shared_ptr<PlandrelState> PlandrelState::initWithCoder(platform::KeyedUnarchiver& coder)
{
    auto state = create();
    state->m_rotation2D = coder.decodeFloat(kRotation2DKey);
    if (auto ids = ArchiveValues::decodeIntList(coder, kPiecesIDsKey)) {
        // The decoded ids are converted one by one to int, the type that containsPieceWithID
        // searches for.
        std::vector<int> pieces;
        pieces.reserve(ids->size());
        for (auto id : *ids) pieces.push_back(static_cast<int>(id));
        state->m_piecesIDs = std::move(pieces);
    }
    state->m_modelViewMatrix = ArchiveValues::decodeFloatList(coder, kModelViewMatrixKey);
    return state;
}

} // namespace progress
