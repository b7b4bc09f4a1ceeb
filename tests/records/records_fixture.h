#pragma once

#include "support/game_fixture.h"

namespace velbrix::testing {

// Every game fixture has a fresh data folder of its own; the records tests lean on it.
using FreshFolderFixture = GameFixture;

}  // namespace velbrix::testing
