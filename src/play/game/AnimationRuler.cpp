#include "play/game/AnimationRuler.h"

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
    bool listed = pack >= 1 && pack < static_cast<int>(std::size(kRulers));
    return fill(listed ? kRulers[pack] : kOtherPacksRuler);
}

AnimationRulerRef AnimationRuler::rulerForLevelPack(int pack)
{
    auto ruler = std::make_shared<AnimationRuler>();
    auto picture = pictureSprite(pictureForLevelPack(pack));
    picture->setPosition(0, 0);
    ruler->addChild(picture);
    ruler->setCascadeOpacityEnabled(true);
    return ruler;
}

} // namespace play
