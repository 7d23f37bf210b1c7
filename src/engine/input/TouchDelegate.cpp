#include "engine/TouchDelegate.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

namespace engine {

TouchDelegate::~TouchDelegate()
{
    if (Director* d = Director::current()) d->getTouchDispatcher().removeDelegate(this);
}

} // namespace engine
