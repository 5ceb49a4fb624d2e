/*
 * Turns the product's size limits and a display's user area into whole-pixel window sizes, holding
 * no state between calls. The default size is worked out as a width first: it is bounded, scaled
 * by the preset and bounded again, and the height follows from it last. Finding the preset of a
 * size, or the largest one a host's window has room for, works backwards by computing the presets'
 * default sizes and comparing. Limits for resizing are derived separately and then clamp a
 * remembered size.
 */
#include "WindowSizing.h"

#include <cmath>

namespace vantrel
{
namespace
{
// Halves away from zero, where JUCE's roundToInt would round them to even.
int nearest (float x) noexcept
{
    return (int) std::lround (x);
}

float aspectOf (const AppInfo& info) noexcept
{
    // The floor keeps the divisions by this ratio finite: a ratio of 0 counts as 0.1.
    return std::max (info.windowAspectRatio, 0.1f);
}

// The width bounds of one display: never wider than the display, nor than the product allows.
struct WidthBounds
{
    int lower;
    int upper;

    int clamp (int w) const noexcept { return w < lower ? std::max (1, lower) : std::min (upper, w); }
};

WidthBounds widthBoundsOn (const AppInfo& info, int displayWidth) noexcept
{
    const auto upper = std::max (1, std::min (displayWidth, nearest (info.maxWindowWidth)));
    // The minimum gives way to the upper bound: a minimum of 600 on a display 500 wide makes both
    // bounds 500, so clamp has a valid range.
    return { std::min (upper, nearest (info.minWindowWidth)), upper };
}

// Too low a display keeps the height and gives up the aspect ratio. The height is
// guarded too: with no display at all the user area is empty.
PixelSize fitHeight (int w, float a, int displayHeight, int widthCap) noexcept
{
    const auto h = std::max (1, nearest ((float) w / a));
    if (h <= displayHeight)
        return { w, h };

    // At a ratio of 1.5, a width of 1200 asks for a height of 800; if the display has 700, the
    // result is 1050 by 700. The new width is not held to the lower bound.
    return { std::max (1, std::min (nearest ((float) displayHeight * a), widthCap)), std::max (1, displayHeight) };
}
} // namespace

float scaleFactorOf (int scalePreset) noexcept
{
    constexpr float factors[] { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f };
    // The 5 has to match the table's length, and so do the preset loops further down.
    return juce::isPositiveAndBelow (scalePreset, 5) ? factors[scalePreset] : 1.0f;
}

PixelSize defaultWindowSize (const AppInfo& info, juce::Rectangle<int> userArea, int scalePreset) noexcept
{
    const auto a = aspectOf (info);
    const auto hf = juce::jlimit (0.1f, 1.0f, info.windowHeightFraction);
    const auto s = scaleFactorOf (scalePreset);
    const auto dw = userArea.getWidth();
    const auto dh = userArea.getHeight();
    const auto bounds = widthBoundsOn (info, dw);

    const auto h0 = std::max (1, nearest ((float) dh * hf));
    const auto unscaled = fitHeight (bounds.clamp (std::max (1, nearest ((float) h0 * a))), a, dh, dw);

    // With a ratio of 1.5, an unscaled 810 by 540 and a minimum width of 600, the 50 % preset
    // gives 405 here, which the clamp raises to 600, so the window becomes 600 by 400.
    const auto ws = std::max (1, nearest ((float) unscaled.width * s));
    const auto hs = std::max (1, nearest ((float) unscaled.height * s));
    const auto k = bounds.clamp (ws);
    // At most 1, so this step only reduces the width until the scaled height fits the display.
    const auto shrink = std::min ({ (float) dh / (float) hs, (float) bounds.upper / (float) k, 1.0f });
    const auto w = bounds.clamp (std::max (1, nearest ((float) k * shrink)));

    return fitHeight (w, a, dh, bounds.upper);
}

int scalePresetOfSize (const AppInfo& info, juce::Rectangle<int> userArea, PixelSize size) noexcept
{
    for (int preset = 0; preset < 5; ++preset)
    {
        // Where the bounds make two presets equally large, the lower one is reported.
        const auto presetSize = defaultWindowSize (info, userArea, preset);
        if (std::abs (presetSize.width - size.width) <= 1 && std::abs (presetSize.height - size.height) <= 1)
            return preset;
    }
    return -1;
}

ShownSize sizeShownInHostWindow (const AppInfo& info, juce::Rectangle<int> userArea, PixelSize asked, PixelSize window) noexcept
{
    const auto fits = [&window] (PixelSize size) { return size.width <= window.width && size.height <= window.height; };
    if (fits (asked))
        return { asked, scalePresetOfSize (info, userArea, asked) };

    // Goes from the largest preset down, so the first that fits wins; of two equally large presets
    // this reports the higher.
    for (int preset = 4; preset >= 0; --preset)
        if (const auto size = defaultWindowSize (info, userArea, preset); fits (size))
            return { size, preset };

    return { window, scalePresetOfSize (info, userArea, window) };
}

WindowLimits windowLimits (const AppInfo& info, juce::Rectangle<int> userArea) noexcept
{
    const auto a = aspectOf (info);
    const auto maxW = std::max (1, std::min (userArea.getWidth(), nearest (info.maxWindowWidth)));
    const auto minW = std::max (1, std::min (maxW, nearest (info.minWindowWidth)));
    const auto minH = std::max (1, nearest ((float) minW / a));
    // The maximum height comes from the ratio, not from the display's height: 1920 wide at 1.5
    // allows 1280.
    return { minW, minH, maxW, std::max (minH, nearest ((float) maxW / a)) };
}

PixelSize restoredWindowSize (const WindowSize& saved, const WindowLimits& limits) noexcept
{
    // jlimit needs each minimum at or below its maximum, as windowLimits provides.
    return { juce::jlimit (limits.minWidth, limits.maxWidth, juce::roundToInt (saved.width)),
             juce::jlimit (limits.minHeight, limits.maxHeight, juce::roundToInt (saved.height)) };
}

bool isRememberedSize (const AppInfo& info, int width, int height) noexcept
{
    // The minimum is not lowered to the display here, unlike in windowLimits.
    return width >= juce::roundToInt (info.minWindowWidth)
        && height >= std::max (1, nearest (info.minWindowWidth / aspectOf (info)));
}

int menuBarHeight (const AppInfo& info, int editorHeight) noexcept
{
    return nearest ((float) editorHeight * info.menuBarHeightFraction);
}

std::optional<juce::Rectangle<int>> userAreaOverlapping (const juce::Array<juce::Displays::Display>& displays,
                                                         juce::Rectangle<int> screenBounds)
{
    std::optional<juce::Rectangle<int>> best;
    // Starts below zero so that the first display is taken even with no overlap at all.
    auto bestOverlap = -1;

    for (const auto& display : displays)
    {
        const auto overlap = display.totalArea.getIntersection (screenBounds);
        const auto area = overlap.getWidth() * overlap.getHeight();
        if (area >= bestOverlap)
        {
            bestOverlap = area;
            best = display.userArea;
        }
    }

    return best;
}
} // namespace vantrel
