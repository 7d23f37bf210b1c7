/*
 * Builds the pencil for a level pack: the pack number selects a picture name, and the picture is
 * hung on an otherwise empty sprite at an offset that depends on the device. CompletionTool does
 * both steps from the table and fallback given here.
 */
#include "play/game/AnimationPencil.h"

#include "play/game/CompletionTool.h"
#include "play/puzzle/PlayDevice.h"

namespace play {

namespace {

// The "%@" of each name is filled with an empty string; index = pack number.
constexpr const char* kPencils[] = {
    nullptr,
    "pencil_normal%@.png",   "pencil_normal%@.png",   "pencil_blue%@.png",  "pencil_medieval%@.png",
    "pencil_military%@.png", "pencil_scifi%@.png",    "pencil_green%@.png", "pencil_normal%@.png",
    "pencil_xmas%@.png",     "pencil_animals%@.png",  "pencil_music%@.png", "pencil_halloween%@.png",
};
// Used for any pack outside 1 to 12, zero and negative numbers included, so the null in slot 0 is
// never read.
constexpr const char* kOtherPacksPencil = "pencil_big%@.png";

} // namespace

std::string AnimationPencil::pictureForLevelPack(int pack)
{
    return CompletionTool::pictureForLevelPack(kPencils, kOtherPacksPencil, pack);
}

AnimationPencilRef AnimationPencil::pencilForLevelPack(int pack)
{
    auto pencil = std::make_shared<AnimationPencil>();
    CompletionTool::holdPicture(*pencil, pictureForLevelPack(pack),
                                PlayDevice::current().tablet ? kTabletOffsetX : kPhoneOffsetX);
    return pencil;
}

} // namespace play
