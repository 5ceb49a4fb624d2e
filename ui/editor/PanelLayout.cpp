#include "PanelLayout.h"

namespace vantrel
{
namespace
{
// A square knob of `side` times the cell height, centred and then dropped by `drop` times it.
juce::Rectangle<int> knobInCell (juce::Rectangle<float> cell, float side, float drop)
{
    const auto s = side * cell.getHeight();
    return juce::Rectangle<float> (s, s).withCentre (cell.getCentre())
                                        .translated (0.0f, drop * cell.getHeight())
                                        .toNearestInt();
}

template <size_t n>
std::array<juce::Rectangle<float>, n> leftColumnCells (juce::Rectangle<float> column)
{
    auto area = column.reduced (0.0f, 0.03f * column.getHeight());
    const auto share = area.getHeight() / (float) n;
    const auto sideInset = 0.12f * column.getWidth();

    std::array<juce::Rectangle<float>, n> cells;
    for (size_t k = 0; k < cells.size(); ++k)
    {
        const auto inset = (k == 0 ? 0.03f : 0.04f) * share;
        cells[k] = area.removeFromTop (share).reduced (sideInset, inset);
    }
    return cells;
}

template <size_t n>
std::array<juce::Rectangle<float>, n> knobRowCells (juce::Rectangle<float> row)
{
    auto area = row.reduced (0.08f * row.getWidth(), 0.0f);
    const auto slotWidth = area.getWidth() / (float) n;

    std::array<juce::Rectangle<float>, n> cells;
    for (auto& cell : cells)
        cell = area.removeFromLeft (slotWidth).reduced (0.1f * slotWidth, 0.0f);
    return cells;
}

// Of the column's height: a stack's keys, under a gap below the caption; each key is this share of its slot.
constexpr auto stackHeight = 0.182f, captionGap = 0.013f, keyShare = 0.8f;

// The keys' area under a caption strip, `height` of the column's height.
juce::Rectangle<float> keysUnder (juce::Rectangle<float> caption, float columnHeight, float height)
{
    return juce::Rectangle<float> (caption.getX(), caption.getBottom() + captionGap * columnHeight, caption.getWidth(), height * columnHeight)
        .reduced (0.02f * caption.getWidth(), 0.0f);
}

// `count` keys under a caption strip, each its share of the group less a gap; the first
// at the top, or at the bottom when `firstAtBottom`.
std::vector<juce::Rectangle<int>> keyStack (juce::Rectangle<float> caption, float columnHeight, int count, bool firstAtBottom)
{
    const auto group = keysUnder (caption, columnHeight, stackHeight);
    const auto slot = group.getHeight() / (float) count;

    std::vector<juce::Rectangle<int>> stack;
    for (int k = 0; k < count; ++k)
    {
        const auto row = firstAtBottom ? count - 1 - k : k;
        stack.push_back (group.withY (group.getY() + (float) row * slot).withHeight (keyShare * slot).toNearestInt());
    }
    return stack;
}

// `count` segments side by side filling `area`, each rounded to whole pixels.
std::vector<juce::Rectangle<int>> segmentsOf (juce::Rectangle<float> area, int count)
{
    const auto width = area.getWidth() / (float) count;
    std::vector<juce::Rectangle<int>> segments;
    for (int k = 0; k < count; ++k)
        segments.push_back (area.removeFromLeft (width).toNearestInt());
    return segments;
}

// The listen selector ends a little before the power button, on its centre line; the compare
// key starts as far after it.
void layoutListenSelector (PanelLayout& layout, float width, float height)
{
    const auto centreY = layout.powerButton.toFloat().getCentreY();
    const auto segmentHeight = 0.036f * height;
    const auto selector = juce::Rectangle<float> (0.503f * width, centreY - 0.5f * segmentHeight, 0.332f * width, segmentHeight);
    layout.headerSegments = segmentsOf (selector, parameterTable[headerChoice()].numChoices());
    layout.headerCaption = selector.withX (0.433f * width).withWidth (0.062f * width);
    layout.compareButton = selector.withX (0.905f * width).withWidth (0.06f * width).toNearestInt();
}

// The badge's place is a proportion of the width: the subtitle before it and the listen
// caption after it scale with the panel too.
void layoutHeader (PanelLayout& layout, float width)
{
    layout.headerLine = layout.header.withTrimmedBottom (0.18f * layout.header.getHeight());
    const auto height = 0.44f * layout.headerLine.getHeight();
    layout.qualityBadge = juce::Rectangle<float> (0.393f * width, layout.headerLine.getCentreY() - 0.5f * height, 1.7f * height, height)
                              .toNearestInt();
}

void layoutViewTabs (PanelLayout& layout)
{
    const auto d = layout.responseDisplayBounds;
    const auto tabs = segmentsOf ({ d.getX() + 0.79f * d.getWidth(), d.getY() + 0.02f * d.getHeight(),
                                    0.185f * d.getWidth(), 0.05f * d.getHeight() },
                                  (int) layout.viewTabs.size());
    std::copy (tabs.begin(), tabs.end(), layout.viewTabs.begin());
}

// The lowest bottom of any of the groups' keys, or `lowest` if none is lower.
template <typename Groups>
float lowestKeyOf (const Groups& groups, float lowest)
{
    for (const auto& group : groups)
        for (const auto& key : group.keys)
            lowest = std::max (lowest, (float) key.getBottom());
    return lowest;
}

// The stacks' captions are a pitch apart, and so is the first row's from the last stack's;
// a row's keys are as tall as a three-key stack's. The meters keep their bottom and start
// as far under the lowest key as they would under the last stack's.
void layoutRightColumn (PanelLayout& layout)
{
    const auto column = layout.rightColumn;
    const auto h = column.getHeight();
    const auto strip = [&] (float top)
    {
        return juce::Rectangle<float> (column.getX() + 0.1f * column.getWidth(), column.getY() + top * h,
                                       0.8f * column.getWidth(), 0.0345f * h);
    };
    constexpr auto stackPitch = 0.255f, rowPitch = 0.1215f;

    constexpr auto stacks = placesAt<PanelPlace::rightColumn>();
    for (size_t k = 0; k < stacks.size(); ++k)
    {
        auto& stack = layout.keyStacks[k];
        stack.caption = strip (0.06f + (float) k * stackPitch);
        stack.keys = keyStack (stack.caption, h, definitionOf (stacks[k]).numChoices(), stacks[k].firstChoiceAtBottom);
    }

    constexpr auto rows = placesAt<PanelPlace::rightRows>();
    for (size_t k = 0; k < rows.size(); ++k)
    {
        auto& row = layout.keyRows[k];
        row.caption = strip (0.06f + (float) stacks.size() * stackPitch + (float) k * rowPitch);
        row.keys = segmentsOf (keysUnder (row.caption, h, keyShare * stackHeight / 3.0f), definitionOf (rows[k]).numChoices());
    }

    const auto meterTop = lowestKeyOf (layout.keyRows, lowestKeyOf (layout.keyStacks, column.getY())) + 0.038f * h;
    auto meters = strip (0.06f).withY (meterTop).withBottom (column.getBottom() - 0.06f * h);
    const auto meterWidth = 0.44f * meters.getWidth();
    layout.inputMeterBounds = meters.removeFromLeft (meterWidth);
    layout.outputMeterBounds = meters.removeFromRight (meterWidth);
}
} // namespace

PanelLayout layoutPanel (float width, float height)
{
    PanelLayout layout;

    const juce::Rectangle<float> content (0.03f * width, 0.035f * height, 0.94f * width, 0.93f * height);
    auto body = content;
    layout.header = body.removeFromTop (0.1f * content.getHeight());
    layoutHeader (layout, width);

    const auto gap = 0.009f * height;
    layout.rightColumn = body.removeFromRight (0.205f * content.getWidth());
    body.removeFromRight (gap);
    layout.leftColumn = body.removeFromLeft (0.18f * (content.getWidth() - layout.rightColumn.getWidth() - gap));
    body.removeFromLeft (gap);

    auto centre = body;
    layout.knobRow = centre.removeFromBottom (0.245f * body.getHeight());
    layout.centreTop = centre.withTrimmedBottom (0.5f * gap);
    layout.responseDisplayBounds = layout.centreTop.reduced (0.033f * layout.centreTop.getWidth(),
                                                             0.044f * layout.centreTop.getHeight());

    layout.leftCells = leftColumnCells<std::tuple_size_v<decltype (layout.leftCells)>> (layout.leftColumn);
    layout.rowCells = knobRowCells<std::tuple_size_v<decltype (layout.rowCells)>> (layout.knobRow);

    // The row's knobs sit a little higher and larger in their shorter cells, leaving room for the value label.
    const auto columnKnobs = layout.leftCells.size();
    for (size_t k = 0; k < columnKnobs; ++k)
        layout.knobs[k] = knobInCell (layout.leftCells[k], 0.7f, 0.05f);
    for (size_t k = 0; k < layout.rowCells.size(); ++k)
        layout.knobs[columnKnobs + k] = knobInCell (layout.rowCells[k], 0.71f, 0.028f);

    layout.powerButton = juce::Rectangle<float> (0.855f * width, 0.035f * height, 0.04f * width, 0.04f * width).toNearestInt();

    layoutRightColumn (layout);
    layoutListenSelector (layout, width, height);
    layoutViewTabs (layout);
    return layout;
}
} // namespace vantrel
