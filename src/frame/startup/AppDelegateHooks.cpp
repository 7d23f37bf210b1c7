/*
 * Keeps the program's one hook table, built empty on first use.
 */
#include "frame/startup/AppDelegateHooks.h"

AppDelegateHooks& AppDelegateHooks::shared()
{
    static AppDelegateHooks hooks;
    return hooks;
}
