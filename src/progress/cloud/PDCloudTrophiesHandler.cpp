/*
 * Writes the trophy flags under their names and switches on locally those that a remote dictionary
 * has set, walking the same key table both ways.
 */
#include "progress/cloud/PDCloudTrophiesHandler.h"

using platform::PlistValue;

namespace progress {

PDCloudTrophiesHandler& PDCloudTrophiesHandler::sharedHandler()
{
    static PDCloudTrophiesHandler handler;
    return handler;
}

PlistValue PDCloudTrophiesHandler::buildTrophies(const CloudTrophies& trophies)
{
    PlistValue root = PlistValue::dictionary();
    for (std::size_t i = 0; i < kTrophyKeys.size(); ++i) root.set(std::string(kTrophyKeys[i]), trophies[i]);
    return root;
}

PlistValue PDCloudTrophiesHandler::getTrophiesFromLocal(const CloudLocalState& local) const
{
    return buildTrophies(local.trophies());
}

void PDCloudTrophiesHandler::setTrophiesFromRemote(const PlistValue& remote, CloudLocalState& local) const
{
    const CloudTrophies current = local.trophies();
    for (std::size_t i = 0; i < kTrophyKeys.size(); ++i) {
        const PlistValue& value = remote.get(std::string(kTrophyKeys[i]));
        // Only a trophy set remotely and still unset here is passed on. Ids start at 1: index 3,
        // "hitech", is trophy 4.
        if (value.isNumber() && value.asBool() && !current[i]) local.setTrophyFromCloud(static_cast<int>(i) + 1);
    }
}

} // namespace progress
