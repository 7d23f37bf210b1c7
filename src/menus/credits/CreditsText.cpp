/*
 * Builds the credits column as a tree of labels from localised strings. init puts the logo at the
 * origin and then passes one entry after another to addEntry, which moves a running y downwards,
 * shrinks the entry's lines to the column's width and places it. The static create functions build
 * entries at their fonts' own size and know nothing of that width. The running y stays in phone
 * points; scaling for a tablet happens when a node is placed.
 */
#include "menus/credits/CreditsText.h"

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/LocalizedFormat.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/credits/BundleVersion.h"

namespace {

constexpr const char* kSmallFont = "myriadpro_white_24.fnt";
constexpr const char* kSmallBoldFont = "myriadpro_white_24_bold.fnt";
constexpr const char* kHeadingFont = "myriadpro_bold_semitransp_60.fnt";
constexpr const char* kTeamFont = "myriadpro_white_36_bold.fnt";
constexpr const char* kPeopleFont = "trophies_hud_title.fnt";

float tabletFactor() { return PDHelper::currentDeviceIsiPad() ? 2.0f : 1.0f; }
std::string L(const std::string& key) { return LocalizationHelper::localizeString(key); }
std::vector<std::string> L(std::initializer_list<const char*> keys)
{
    std::vector<std::string> texts;
    for (const char* k : keys) texts.push_back(L(k));
    return texts;
}

// One staff entry of the column: a title key, its people's keys and the step.
struct Staff {
    const char* title;
    // Only a view of the keys: a Staff must not outlive the braced list it was written with.
    std::initializer_list<const char*> people;
    float space;
};

} // namespace

CreditsTextRef CreditsText::create(float maxLineWidth)
{
    auto text = std::make_shared<CreditsText>();
    text->init(maxLineWidth);
    return text;
}

std::string CreditsText::versionText()
{
    return LocalizedFormat::format(kVersionFormat, kVersionFormat,
                                   {std::string(BundleVersion::kShortVersionString),
                                    std::string(BundleVersion::kBundleVersion)});
}

void CreditsText::init(float maxLineWidth)
{
    // Has to be set before the first addEntry, because fitLines measures each label against it.
    m_maxLineWidth = maxLineWidth;
    auto logo = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kLogoFile));
    logo->setScale(kLogoScale);
    logo->setPosition(0, 0);
    // Added directly and not through addEntry, so the running y is still 0 and the version line
    // lands 60 phone points below the logo's position, 120 on a tablet.
    addChild(logo);

    addEntry(MenuArt::label(kSmallFont, versionText()), 60);
    addEntry(MenuArt::label(kSmallFont, L("credits_copyrights")), 40);
    addEntry(createLinkEntryWithTitle(L("credits_website_link_title"), L("credits_website_link")), 40);
    addEntry(createLinkEntryWithTitle(L("credits_support_link_title"), L("credits_support_link")), 40);
    addEntry(MenuArt::label(kHeadingFont, L("credits_header") + ":"), 64);
    addEntry(MenuArt::label(kTeamFont, L("credits_korvell_staff")), 48);
    // The number in each entry is the step down to it from the entry before, so it must leave room
    // for that entry's names. One name sits 15 below its title, and a step of 40 leaves 25 after
    // it. Two names reach down to 30, so the entry that follows them takes 55 to keep the same 25.
    for (const Staff& s : {Staff{"credits_korvell_staff_producer", {"credits_korvell_staff_producer_name"}, 40},
                           Staff{"credits_korvell_staff_coproducer", {"credits_korvell_staff_coproducer_name"}, 40},
                           Staff{"credits_korvell_staff_qateam",
                                 {"credits_korvell_staff_qateam_01", "credits_korvell_staff_qateam_02"}, 40},
                           Staff{"credits_korvell_staff_businessAndLegal",
                                 {"credits_korvell_staff_businessAndLegal_name"}, 55}})
        addEntry(createStaffEntryWithTitle(L(s.title), L(s.people)), s.space);
    addEntry(MenuArt::label(kTeamFont, L("credits_morvane_staff")), 64);
    // The same rule applies here: the four names of the thanks entry reach 60 below its title, and
    // the step of 100 after them leaves 40.
    for (const Staff& s : {Staff{"credits_morvane_staff_programming", {"credits_morvane_staff_programming_name"}, 40},
                           Staff{"credits_morvane_staff_levels", {"credits_morvane_staff_levels_name"}, 40},
                           Staff{"credits_morvane_staff_graphics", {"credits_morvane_staff_graphics_name"}, 40},
                           Staff{"credits_morvane_staff_music", {"credits_morvane_staff_music_name"}, 40},
                           Staff{"credits_morvane_staff_thanks_to",
                                 {"credits_morvane_staff_thanks_to_01", "credits_morvane_staff_thanks_to_02",
                                  "credits_morvane_staff_thanks_to_03", "credits_morvane_staff_thanks_to_04"},
                                 40},
                           Staff{"credits_morvane_staff_engine", {"credits_morvane_staff_engine_name"}, 100}})
        addEntry(createStaffEntryWithTitle(L(s.title), L(s.people)), s.space);
}

engine::NodeRef CreditsText::createMultilineTextEntryWithTitle(const std::string& title, const std::string& titleFont,
                                                               const std::vector<std::string>& texts,
                                                               const std::string& textFont, float spacing)
{
    // The title stays at the entry's origin, so placing the entry places its title, and the texts
    // hang below it.
    auto entry = engine::Node::create();
    entry->addChild(MenuArt::label(titleFont, title));
    // Scaled here because the lines get their positions directly, without the scaling setPosition.
    // A spacing of 15 puts the texts at -15 and -30 on a phone, and at -30 and -60 on a tablet.
    float step = spacing * tabletFactor();
    for (std::size_t k = 1; k <= texts.size(); ++k) {
        auto line = MenuArt::label(textFont, texts[k - 1]);
        line->setPosition(0, -static_cast<float>(k) * step);
        entry->addChild(line);
    }
    return entry;
}

engine::NodeRef CreditsText::createStaffEntryWithTitle(const std::string& title, const std::vector<std::string>& people)
{
    return createMultilineTextEntryWithTitle(title, kSmallFont, people, kPeopleFont, kEntrySpacing);
}

engine::NodeRef CreditsText::createLinkEntryWithTitle(const std::string& title, const std::string& text)
{
    // The link is drawn as a plain label in the bold font; nothing here makes it react to a tap.
    return createMultilineTextEntryWithTitle(title, kSmallFont, {text}, kSmallBoldFont, kEntrySpacing);
}

void CreditsText::addEntry(const engine::NodeRef& entry, float space)
{
    // The step is taken before placing, so the running y ends on this entry's own origin and not
    // beneath its last line. The entry's height is never added; the next entry's space has to
    // cover it.
    m_currentYPosition -= space;
    fitLines(*entry);
    setPosition(*entry, 0, m_currentYPosition);
    addChild(entry);
}

void CreditsText::fitLines(engine::Node& node) const
{
    // An entry is either a label itself or a plain node holding labels, so the node is tested
    // first and its children are visited after it.
    if (auto label = dynamic_cast<engine::LabelBMFont*>(&node)) {
        BitmapLabelHelper::resizeLabel(*label, m_maxLineWidth);
        // Centred, a line of an odd number of pixels would stand between two.
        BitmapLabelHelper::alignToPixels(*label);
    }
    for (const auto& child : node.getChildren()) fitLines(*child);
}

// Scales y alone, so -60 becomes -120 on a tablet, while x is taken as it is. The inherited
// two-number overload does not scale, and that is the one the scroll uses to move the whole
// column.
void CreditsText::setPosition(engine::Node& entry, float x, float y) { entry.setPosition(x, y * tabletFactor()); }
