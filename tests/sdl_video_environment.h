// SDL's video, brought up once for a whole test program: the offscreen driver, so no window or
// display is needed. Including this header is all a test program does to have it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

namespace altavex::testing {

struct SdlVideoEnvironment : ::testing::Environment {
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

inline const auto* const kSdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideoEnvironment);

}  // namespace altavex::testing
