#include "frame/AppDelegateHooks.h"

AppDelegateHooks& AppDelegateHooks::shared()
{
    static AppDelegateHooks hooks;
    return hooks;
}
