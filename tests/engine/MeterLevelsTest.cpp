/*
 * Checks how block peaks become meter positions from 0 to 1, and how published levels rise at once
 * but fall with the time a block lasts. Levels carry over between publish calls, so the decay
 * tests send a loud block first and silence after it.
 */
#include "engine/MeterLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel
{
namespace
{
TEST (MeterLevels, PositionIsLinearInDecibelsOverSixtyDecibels)
{
    struct Row { float peak; float position; };
    // Position is 1 + dB / 60, held to 0..1: -30 dB gives 0.5. Infinity must read as empty, not as
    // full scale.
    const Row table[] {
        { 1.0f, 1.0f },
        { 2.0f, 1.0f },                                   // above full scale stays at the top
        { 0.0316227766f, 0.5f },                           // -30 dBFS
        { 0.001f, 0.0f },                                  // -60 dBFS
        { 0.0001f, 0.0f },                                 // below the range
        { 0.000001f, 0.0f },                               // silence threshold
        { 0.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
    };

    for (const auto& row : table)
        EXPECT_NEAR (MeterLevels::positionOf (row.peak), row.position, 1e-6) << "peak " << row.peak;
}

TEST (MeterLevels, RiseInstantlyAndFallWithASeventyFiveMillisecondTimeConstant)
{
    MeterLevels levels;
    TransientShaper::Peaks full;
    // Left and right differ on both sides, so swapped channels would fail.
    full.input = { 1.0f, 0.5f };
    full.output = { 0.0316227766f, 1.0f };
    levels.publish (full, 64, 48000.0);

    EXPECT_FLOAT_EQ (levels.inputLevelLeft.load(), 1.0f);
    EXPECT_NEAR (levels.inputLevelRight.load(), MeterLevels::positionOf (0.5f), 1e-7);
    EXPECT_NEAR (levels.outputLevelLeft.load(), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ (levels.outputLevelRight.load(), 1.0f);

    // 75 ms of silence in ten blocks of 360 samples at 48 kHz.
    for (int block = 0; block < 10; ++block)
        levels.publish ({}, 360, 48000.0);

    // The position itself decays, not the peak: 1.0 falls to about 0.368, whereas a peak of 0.368
    // would sit near 0.855.
    EXPECT_NEAR (levels.inputLevelLeft.load(), std::exp (-1.0f), 1e-5);
    EXPECT_NEAR (levels.outputLevelRight.load(), std::exp (-1.0f), 1e-5);
}

TEST (MeterLevels, AnEmptyBlockChangesNothing)
{
    MeterLevels levels;
    TransientShaper::Peaks peaks;
    peaks.input = { 1.0f, 1.0f };
    levels.publish (peaks, 128, 44100.0);
    // Zero samples span no time, so these silent peaks must not lower the levels.
    levels.publish ({}, 0, 44100.0);
    EXPECT_FLOAT_EQ (levels.inputLevelLeft.load(), 1.0f);
    EXPECT_FLOAT_EQ (levels.inputLevelRight.load(), 1.0f);
}
} // namespace
} // namespace vantrel
