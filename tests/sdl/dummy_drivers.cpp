// The SDL tests run without a display or a sound card: SDL's dummy drivers stand in, unless the
// environment names other drivers.

#include <cstdlib>

namespace {

struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} const dummyDrivers;

}  // namespace
