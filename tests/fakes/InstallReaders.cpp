// Test programs read sprite sheets as the game does, through the platform's
// checked property-list reader, installed before the first test runs (the
// game installs it at start-up).
#include "platform/data/SpriteSheetReader.h"

namespace {
const bool g_installed = (platform::SpriteSheetReader::install(), true);
}
