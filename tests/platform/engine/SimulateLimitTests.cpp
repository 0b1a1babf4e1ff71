// Simulate turns seconds into a frame count: a count past int is refused before the cast, which
// would otherwise be undefined behaviour (a huge drive "passing" at once).
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace {

TEST(Simulate, SecondsPastWhatFramesCanCountAreRefused) {
    fw::Engine engine;
    for (float seconds : {1e30f, 4e7f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(engine.Simulate(seconds), std::out_of_range) << seconds;
    EXPECT_THROW(engine.Simulate(1.0f, 0.0f), std::out_of_range) << "a frame of no time";
    EXPECT_NO_THROW(engine.Simulate(0.5f));
    EXPECT_NO_THROW(engine.Simulate(-1.0f)) << "nothing to run";
}

} // namespace
