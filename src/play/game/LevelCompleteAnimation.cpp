/*
 * Turns two tables of timed steps into action sequences that move a ruler and a pencil over the
 * picture. The tables hold positions in one coordinate system; a Layout chosen for the device
 * scales and shifts them and shortens the times. play() puts both tools back at their start,
 * starts their runs side by side and shows the node. The two runs are independent and stay in step
 * only because their listed durations fit together.
 */
#include "play/game/LevelCompleteAnimation.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlaySounds.h"

#include <vector>

namespace play {

namespace {

constexpr LevelCompleteAnimation::Layout kTabletLayout{1.0f, 6.0f, 0.0f, 0.6f};
constexpr float kPhoneScale = 0.5f;
constexpr float kPhoneOffsetX = -12.0f;
// This is 44 points further right than on the other phones, half of the 88 points by which a
// 568-point screen exceeds a 480-point one.
constexpr float kPhone568OffsetX = 32.0f;
constexpr float kPhoneOffsetY = -30.0f;
constexpr float kPhoneTimeFactor = 0.6f;

// One step of a tool's run: wait, or move and turn (and maybe fade, maybe a sound) together.
struct Key {
    float duration;
    bool wait;
    // Given in the tables' own coordinates, before place() applies the layout; ignored when wait
    // is set.
    float x, y, rotation;
    int fade;            // target opacity, or -1
    const char* sound;   // played as the step starts, or null
};

constexpr engine::Vec2 kRulerStart{828, -102};
constexpr float kRulerStartRotation = -12.2f;
// The listed times add up to 2.8 s, or 1.68 s after the factor 0.6. The ruler rests at 1.15 to
// 1.525, 1.675 to 2.075 and 2.225 to 2.625, and the pencil draws in those gaps, so change the two
// tables together.
const Key kRulerKeys[] = {
    {1.0f, true, 0, 0, 0, -1, nullptr},
    {0.15f, false, 700, 356, -50.4f, -1, "swoosh_short.mp3"},
    {0.375f, true, 0, 0, 0, -1, nullptr},
    {0.15f, false, 362, 374, -126.9f, -1, "swoosh_short5.mp3"},
    {0.4f, true, 0, 0, 0, -1, nullptr},
    {0.15f, false, 518.1f, 600, 180, -1, "swoosh_short.mp3"},
    {0.4f, true, 0, 0, 0, -1, nullptr},
    {0.175f, false, -492.15f, 719.95f, 167.4f, -1, nullptr},
};

constexpr engine::Vec2 kPencilStart{764.25f, 1132.1f};
constexpr float kPencilStartRotation = 51.7f;
// Three strokes, each fading in, drawing and fading out, at listed times 1.2 to 1.45, 1.785 to
// 1.985 and 2.295 to 2.495. The 0.01 s moves carry the pencil to its next stroke while its opacity
// is 0, so the jump is not seen.
const Key kPencilKeys[] = {
    {1.075f, true, 0, 0, 0, -1, nullptr},
    {0.125f, false, 714.2f, 916.1f, 51.2f, 255, nullptr},
    {0.25f, false, 238.1f, 341.95f, 51.2f, -1, nullptr},
    {0.15f, false, -384.05f, 337.9f, 21.1f, 0, nullptr},
    {0.01f, false, 126.05f, 1124.1f, 104.3f, -1, nullptr},
    {0.075f, true, 0, 0, 0, -1, nullptr},
    {0.1f, false, 188.05f, 948.05f, 104.3f, 255, nullptr},
    {0.2f, false, 636.2f, 347.9f, 104.3f, -1, nullptr},
    {0.1f, false, 1012.3f, -32.25f, -178.7649f, 0, nullptr},
    {0.01f, false, 116.1f, 1004, 118.5f, -1, nullptr},
    {0.1f, true, 0, 0, 0, -1, nullptr},
    {0.1f, false, 298.15f, 841.95f, 118.5f, 255, nullptr},
    {0.2f, false, 1036.35f, 835.9f, 118.5f, -1, nullptr},
    {0.1f, false, 1308.4f, 971.9f, 123.7f, 0, nullptr},
};

engine::Vec2 place(const LevelCompleteAnimation::Layout& l, float x, float y)
{
    // On a 480-point phone the ruler's start (828, −102) becomes (−12 + 414, −30 − 51), which is
    // (402, −81).
    return {l.b + l.a * x, l.c + l.a * y};
}

template <std::size_t N>
engine::ActionRef runOf(const Key (&keys)[N], const LevelCompleteAnimation::Layout& l)
{
    std::vector<engine::FiniteTimeActionRef> steps;
    for (const Key& k : keys) {
        // Waits are scaled by the same factor as moves; otherwise the ruler and pencil would drift
        // apart.
        float t = k.duration * l.d;
        if (k.wait) {
            steps.push_back(engine::DelayTime::create(t));
            continue;
        }
        // Move, turn and fade share the time t, so the spawned group ends as one and the next step
        // starts exactly then.
        std::vector<engine::FiniteTimeActionRef> together{engine::MoveTo::create(t, place(l, k.x, k.y)),
                                                          engine::RotateTo::create(t, k.rotation)};
        if (k.fade >= 0) together.push_back(engine::FadeTo::create(t, static_cast<uint8_t>(k.fade)));
        if (k.sound) {
            // The callback runs later, when the step starts, so it carries its own copy of the
            // name.
            std::string name = k.sound;
            together.push_back(engine::CallFunc::create(
                [name] { PlaySounds::playEffect(name, LevelCompleteAnimation::kSoundVolume, 1.0f, 0.0f); }));
        }
        steps.push_back(engine::Spawn::create(together));
    }
    return engine::Sequence::create(steps);
}

} // namespace

LevelCompleteAnimationRef LevelCompleteAnimation::animationForLevelPack(int pack)
{
    auto anim = std::make_shared<LevelCompleteAnimation>();
    anim->setVisible(false);
    // The tags are how ruler() and pencil() find these children again; the higher order draws the
    // pencil over the ruler.
    anim->addChild(AnimationRuler::rulerForLevelPack(pack), 0, kRulerTag);
    anim->addChild(AnimationPencil::pencilForLevelPack(pack), 1, kPencilTag);
    return anim;
}

LevelCompleteAnimation::Layout LevelCompleteAnimation::layoutForDevice()
{
    const PlayDevice& d = PlayDevice::current();
    if (d.tablet) return kTabletLayout;
    return {kPhoneScale, d.tall568 ? kPhone568OffsetX : kPhoneOffsetX, kPhoneOffsetY, kPhoneTimeFactor};
}

void LevelCompleteAnimation::play()
{
    Layout l = layoutForDevice();
    runRulerAnimation(l);
    runPencilAnimation(l);
    // Nothing hides the node again: the runs end with the pencil at opacity 0 and the ruler sent
    // far to the left.
    setVisible(true);
}

void LevelCompleteAnimation::runRulerAnimation(const Layout& l)
{
    auto r = ruler();
    if (!r) return;
    // Ends a run still going from an earlier play(), which would otherwise keep pulling the ruler
    // along its old path.
    r->stopAllActions();
    r->setPosition(place(l, kRulerStart.x, kRulerStart.y));
    r->setRotation(kRulerStartRotation);
    r->runAction(runOf(kRulerKeys, l));
}

void LevelCompleteAnimation::runPencilAnimation(const Layout& l)
{
    auto p = pencil();
    if (!p) return;
    p->stopAllActions();
    p->setPosition(place(l, kPencilStart.x, kPencilStart.y));
    p->setRotation(kPencilStartRotation);
    // An interrupted run can leave the pencil visible, so it is reset here; the second step fades
    // it in.
    p->setOpacity(0);
    p->runAction(runOf(kPencilKeys, l));
}

} // namespace play
