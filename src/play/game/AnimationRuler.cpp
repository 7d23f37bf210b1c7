/*
 * Builds the ruler for a level pack by choosing a picture name from the table and attaching that
 * picture to an otherwise empty sprite, with CompletionTool doing both steps.
 */
#include "play/game/AnimationRuler.h"

#include "play/game/CompletionTool.h"

namespace play {

namespace {

// The "%@" of each name is filled with an empty string; index = pack number.
constexpr const char* kRulers[] = {
    nullptr,
    "ruler_sample%@.png",   "ruler_sample%@.png",    "ruler_normal%@.png", "ruler_medieval%@.png",
    "ruler_military%@.png", "ruler_scifi%@.png",     "ruler_normal%@.png", "ruler_transport%@.png",
    "ruler_xmas%@.png",     "ruler_animals%@.png",   "ruler_music%@.png",  "ruler_halloween%@.png",
};
constexpr const char* kOtherPacksRuler = "ruler_sample%@.png";

} // namespace

std::string AnimationRuler::pictureForLevelPack(int pack)
{
    // Pack 7 gives "ruler_normal.png"; pack 13 is past the table and gives "ruler_sample.png".
    return CompletionTool::pictureForLevelPack(kRulers, kOtherPacksRuler, pack);
}

AnimationRulerRef AnimationRuler::rulerForLevelPack(int pack)
{
    auto ruler = std::make_shared<AnimationRuler>();
    // Offset 0 places the picture at the node's own origin.
    CompletionTool::holdPicture(*ruler, pictureForLevelPack(pack), 0);
    return ruler;
}

} // namespace play
