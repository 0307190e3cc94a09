// Every test program runs headless: SDL's offscreen video driver and dummy audio, unless the one
// running the tests asked for something else. The default installation the build laid out is
// named for the tests that copy it.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALTAVEX_INSTALL_DIR", ALTAVEX_TEST_INSTALL_DIR, 0);
    }
};
const HeadlessEnvironment kHeadless;

}  // namespace
