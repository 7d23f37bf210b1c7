/*
 * Keeps trophy icons as children tagged by position and fades them in together, after a delay if
 * asked.
 */
#include "menus/trophies/TrophiesContainer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

void TrophiesContainer::addTrophy(const play::TrophyIconRef& icon)
{
    if (!icon) return;
    // The count is taken before adding, so the first icon gets 0 and the third 2. Null icons
    // return earlier and leave no gap.
    addChild(icon, 0, static_cast<int>(getChildren().size()));
}

play::TrophyIconRef TrophiesContainer::getTrophyOnPosition(int position) const
{
    return std::dynamic_pointer_cast<play::TrophyIcon>(getChildByTag(position));
}

void TrophiesContainer::show(float delay)
{
    // Weak, so the waiting action does not keep its own container alive.
    std::weak_ptr<TrophiesContainer> weak = std::static_pointer_cast<TrophiesContainer>(self());
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([weak] {
                                            if (auto c = weak.lock()) c->showAllTrophies();
                                        })}));
}

void TrophiesContainer::showAllTrophies()
{
    for (const auto& child : getChildren())
        if (auto icon = std::dynamic_pointer_cast<play::TrophyIcon>(child)) icon->show(0);
}
