/*
 * Makes the one shared ProgressServices on first use and returns it.
 */
#include "progress/services/ProgressServices.h"

namespace progress {

ProgressServices& ProgressServices::shared()
{
    static ProgressServices services;
    return services;
}

} // namespace progress
