/*
 * Unregisters a dying handler from the current director's touch dispatcher, if a director exists.
 */
#include "engine/input/TouchDelegate.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

TouchDelegate::~TouchDelegate()
{
    if (Director* d = Director::current()) d->getTouchDispatcher().removeDelegate(this);
}

} // namespace engine
