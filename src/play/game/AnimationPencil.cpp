#include "play/game/AnimationPencil.h"

#include "play/puzzle/PlayDevice.h"

namespace play {

namespace {

std::string fill(const char* pattern)
{
    std::string s = pattern;
    auto at = s.find("%@");
    if (at != std::string::npos) s.erase(at, 2);
    return s;
}

// A sprite of the picture, or an empty one when the picture is missing.
engine::SpriteRef pictureSprite(const std::string& name)
{
    if (auto s = engine::Sprite::create(name)) return s;
    return engine::Sprite::create();
}

// The "%@" of each name is filled with an empty string; index = pack number.
constexpr const char* kPencils[] = {
    nullptr,
    "pencil_normal%@.png",   "pencil_normal%@.png",   "pencil_blue%@.png",  "pencil_medieval%@.png",
    "pencil_military%@.png", "pencil_scifi%@.png",    "pencil_green%@.png", "pencil_normal%@.png",
    "pencil_xmas%@.png",     "pencil_animals%@.png",  "pencil_music%@.png", "pencil_halloween%@.png",
};
constexpr const char* kOtherPacksPencil = "pencil_big%@.png";

} // namespace

std::string AnimationPencil::pictureForLevelPack(int pack)
{
    bool listed = pack >= 1 && pack < static_cast<int>(std::size(kPencils));
    return fill(listed ? kPencils[pack] : kOtherPacksPencil);
}

AnimationPencilRef AnimationPencil::pencilForLevelPack(int pack)
{
    auto pencil = std::make_shared<AnimationPencil>();
    auto picture = pictureSprite(pictureForLevelPack(pack));
    picture->setPosition(PlayDevice::current().tablet ? kTabletOffsetX : kPhoneOffsetX, 0);
    pencil->addChild(picture);
    // The fades of the pencil reach its picture.
    pencil->setCascadeOpacityEnabled(true);
    return pencil;
}

} // namespace play
