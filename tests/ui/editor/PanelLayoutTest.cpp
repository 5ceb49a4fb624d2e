/*
 * Checks the rectangles that layoutPanel computes from a width and a height, without building or
 * painting a component. One test compares a single size with a table of expected positions. The
 * other two take their widths from a shared list, derive the height from each, and check relations
 * instead of positions: controls stay clear of one another and inside their sections. Both gather
 * the rectangles first, walking the right column's groups through one helper, and then test what
 * they gathered.
 */
#include "ui/editor/PanelLayout.h"

#include <gtest/gtest.h>

namespace
{
using vantrel::layoutPanel;

// Both sides are float, so one row type serves the fractional sections and, through toFloat, the
// controls laid out in whole pixels.
struct ExpectedRectangle
{
    const char* name;
    juce::Rectangle<float> actual;
    juce::Rectangle<float> expected;
};

// The EXPECT macros do not stop the test, so a wrong row reports each of its wrong values under
// its name and the rows after it still run.
void expectNear (const ExpectedRectangle& row)
{
    SCOPED_TRACE (row.name);
    // The table is written to one decimal, which the 0.1 tolerance allows for. For a whole-pixel
    // rectangle it still means an exact match, as the next integer is 1 away.
    EXPECT_NEAR (row.actual.getX(), row.expected.getX(), 0.1f);
    EXPECT_NEAR (row.actual.getY(), row.expected.getY(), 0.1f);
    EXPECT_NEAR (row.actual.getWidth(), row.expected.getWidth(), 0.1f);
    EXPECT_NEAR (row.actual.getHeight(), row.expected.getHeight(), 0.1f);
}

juce::Rectangle<float> whole (int x, int y, int w, int h)
{
    return juce::Rectangle<int> (x, y, w, h).toFloat();
}

TEST (PanelLayout, WorkedExampleAt1000By645)
{
    const auto layout = layoutPanel (1000.0f, 645.0f);

    // The sections check one another: the header ends at 22.6 + 60.0 = 82.6, where the columns
    // start, and the left column and knob row both end at 622.5. Key indices do not always run
    // downwards: in the first stack keys[0] is the lowest, at y 206, and in the second the
    // highest, at y 278.
    const ExpectedRectangle rows[] {
        { "header", layout.header, { 30.0f, 22.6f, 940.0f, 60.0f } },
        { "left column", layout.leftColumn, { 30.0f, 82.6f, 133.5f, 539.9f } },
        { "centre top", layout.centreTop, { 169.3f, 82.6f, 602.2f, 404.7f } },
        { "knob row", layout.knobRow, { 169.3f, 490.2f, 602.2f, 132.3f } },
        { "right column", layout.rightColumn, { 777.3f, 82.6f, 192.7f, 539.9f } },
        { "response display", layout.responseDisplayBounds, { 189.1f, 100.4f, 562.5f, 369.1f } },
        { "attack", layout.knobs[0].toFloat(), whole (41, 136, 111, 111) },
        { "sustain", layout.knobs[1].toFloat(), whole (42, 306, 109, 109) },
        { "sensitivity", layout.knobs[2].toFloat(), whole (42, 475, 109, 109) },
        { "punch", layout.knobs[3].toFloat(), whole (234, 513, 94, 94) },
        { "clip", layout.knobs[4].toFloat(), whole (360, 513, 94, 94) },
        { "mix", layout.knobs[5].toFloat(), whole (487, 513, 94, 94) },
        { "output", layout.knobs[6].toFloat(), whole (613, 513, 94, 94) },
        { "HIGH", layout.keyStacks[0].keys[2].toFloat(), whole (800, 141, 148, 26) },
        { "FULL", layout.keyStacks[0].keys[1].toFloat(), whole (800, 173, 148, 26) },
        { "LOW", layout.keyStacks[0].keys[0].toFloat(), whole (800, 206, 148, 26) },
        { "TIGHT", layout.keyStacks[1].keys[0].toFloat(), whole (800, 278, 148, 26) },
        { "PUNCH", layout.keyStacks[1].keys[1].toFloat(), whole (800, 311, 148, 26) },
        { "SMOOTH", layout.keyStacks[1].keys[2].toFloat(), whole (800, 344, 148, 26) },
        { "power", layout.powerButton.toFloat(), whole (855, 23, 40, 40) },
        { "header line", layout.headerLine, { 30.0f, 22.6f, 940.0f, 49.2f } },
        { "quality badge", layout.qualityBadge.toFloat(), whole (393, 36, 37, 22) },
        { "focus caption", layout.keyStacks[0].caption, { 796.6f, 115.0f, 154.2f, 18.6f } },
        { "mode caption", layout.keyStacks[1].caption, { 796.6f, 252.7f, 154.2f, 18.6f } },
        { "stereo caption", layout.keyRows[0].caption, { 796.6f, 390.3f, 154.2f, 18.6f } },
        { "DUAL", layout.keyRows[0].keys[0].toFloat(), whole (800, 416, 37, 26) },
        { "LINKED", layout.keyRows[0].keys[1].toFloat(), whole (837, 416, 37, 26) },
        { "MID", layout.keyRows[0].keys[2].toFloat(), whole (874, 416, 37, 26) },
        { "SIDE", layout.keyRows[0].keys[3].toFloat(), whole (911, 416, 37, 26) },
        { "input meter", layout.inputMeterBounds, { 796.6f, 462.5f, 67.8f, 127.5f } },
        { "output meter", layout.outputMeterBounds, { 882.9f, 462.5f, 67.8f, 127.5f } },
    };

    for (const auto& row : rows)
        expectNear (row);
}

constexpr float widthsTheEditorAllows[] { 490.0f, 500.0f, 1000.0f, 1470.0f, 1560.0f };

// The right column's captions and keys, stacks' and rows' alike.
template <typename Visit>
void forEachKeyGroup (const vantrel::PanelLayout& layout, Visit&& visit)
{
    for (const auto& stack : layout.keyStacks)
        visit (stack);
    for (const auto& row : layout.keyRows)
        visit (row);
}

// Nothing may be laid out on top of anything else, at any scale the editor allows.
TEST (PanelLayout, ControlsNeverOverlapAcrossSizes)
{
    for (const auto width : widthsTheEditorAllows)
    {
        // The height follows the width, so 1000 gives about 587 here, flatter than the 645 of the
        // worked example.
        const auto layout = layoutPanel (width, 0.91f * width / 1.55f);
        // The indices in a failure message follow the order of insertion: the knobs, each group's
        // keys and then its caption, the power button, the badge and the two meters.
        std::vector<juce::Rectangle<int>> controls (layout.knobs.begin(), layout.knobs.end());
        forEachKeyGroup (layout, [&] (const vantrel::KeyStack& group)
        {
            controls.insert (controls.end(), group.keys.begin(), group.keys.end());
            controls.push_back (group.caption.getSmallestIntegerContainer());
        });
        controls.push_back (layout.powerButton);
        controls.push_back (layout.qualityBadge);
        // Rounding outwards makes the check stricter: a meter from 796.6 to 864.4 counts as 796 to
        // 865.
        controls.push_back (layout.inputMeterBounds.getSmallestIntegerContainer());
        controls.push_back (layout.outputMeterBounds.getSmallestIntegerContainer());

        // Starting b after a tests each pair once and no control against itself. Rectangles that
        // merely touch do not intersect, so the keys of a row may share edges, as 800 + 37 = 837
        // does in the worked example.
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE (controls[a].intersects (controls[b])) << "width " << width << ": " << a << " and " << b;
    }
}

// Each control inside the plate of its section, but for a whole pixel's rounding, and the
// meters still tall enough to read.
TEST (PanelLayout, EveryControlLiesInsideItsSectionAcrossSizes)
{
    for (const auto width : widthsTheEditorAllows)
    {
        SCOPED_TRACE (width);
        const auto layout = layoutPanel (width, 0.91f * width / 1.55f);
        std::vector<std::pair<juce::Rectangle<float>, juce::Rectangle<float>>> insideOf;
        // The second parameter is generic because captions and meters are float while knobs and
        // keys are in whole pixels.
        const auto add = [&insideOf] (juce::Rectangle<float> section, auto rectangle) { insideOf.emplace_back (section, rectangle.toFloat()); };
        // The knobs are ordered by section: the first leftCells.size() belong to the left column
        // and the rest to the knob row.
        for (size_t k = 0; k < layout.knobs.size(); ++k)
            add (k < layout.leftCells.size() ? layout.leftColumn : layout.knobRow, layout.knobs[k]);
        forEachKeyGroup (layout, [&] (const vantrel::KeyStack& group)
        {
            add (layout.rightColumn, group.caption);
            for (const auto& key : group.keys)
                add (layout.rightColumn, key);
        });
        for (const auto& meter : { layout.inputMeterBounds, layout.outputMeterBounds })
            add (layout.rightColumn, meter);
        for (const auto& segment : layout.headerSegments)
            add (layout.header, segment);
        add (layout.header, layout.powerButton);
        // The view tabs lie on the response display, so that is the section they must stay within.
        for (const auto& tab : layout.viewTabs)
            add (layout.responseDisplayBounds, tab);

        // Rounding to whole pixels can move an edge by up to half a pixel, hence the 0.5 on each
        // side: a section starting at 22.6 accepts a control from 22.1.
        for (const auto& [section, rectangle] : insideOf)
            EXPECT_TRUE (section.expanded (0.5f).contains (rectangle)) << rectangle.toString() << " outside " << section.toString();
        // At the worked example's size the meter takes 127.5 of 539.9, about 0.24 of the column,
        // against a floor of 0.19.
        EXPECT_GT (layout.inputMeterBounds.getHeight(), 0.19f * layout.rightColumn.getHeight());
    }
}
} // namespace
