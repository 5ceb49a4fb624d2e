#include "DialogLookAndFeel.h"

#include <vector>

namespace
{
// The first two buttons, or the only one; a third keeps the framework's place.
std::vector<juce::Rectangle<int>> buttonPlaces (int numButtons, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto y = (int) (0.72f * h);
    const auto buttonHeight = (int) (0.18f * h);

    if (numButtons == 1)
        return { juce::Rectangle<int> ((int) ((w - 0.34f * w) / 2.0f), y, (int) (0.34f * w), buttonHeight) };
    if (numButtons < 1)
        return {};

    // 0.185 W is W / 2 - 0.3 W - 0.015 W in one product, which keeps float error from truncating a whole pixel away.
    const auto buttonWidth = (int) (0.3f * w);
    return { juce::Rectangle<int> ((int) (0.185f * w), y, buttonWidth, buttonHeight),
             juce::Rectangle<int> ((int) (w / 2.0f + 0.015f * w), y, buttonWidth, buttonHeight) };
}

// AlertWindow brings its buttons to the front in the order they were added, so the
// children keep that order.
void placeButtons (juce::AlertWindow& alert)
{
    juce::Array<juce::TextButton*> buttons;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button);

    const auto places = buttonPlaces (buttons.size(), alert.getWidth(), alert.getHeight());
    for (size_t i = 0; i < places.size(); ++i)
    {
        buttons[(int) i]->setBounds (places[i]);
        buttons[(int) i]->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff27374d));
    }
}
} // namespace

DialogLookAndFeel::DialogLookAndFeel()
{
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff12161b));
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xdcd2e1eb));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff161c22));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xffeff5ff));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffffffff));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff384452));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff4eff24));
    // AlertWindow gives its text fields the combo-box outline colour in place of the text editor's.
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff384452));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1c232b));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff26303a));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffeff5ff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeff5ff));
}

void DialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto fill = juce::Colour (0xff181e24);
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        fill = fill.brighter (shouldDrawButtonAsDown ? 0.18f : 0.12f);

    const juce::Rectangle<float> area (0.5f, 0.5f, std::max (0.0f, (float) button.getWidth() - 1.0f),
                                       std::max (0.0f, (float) button.getHeight() - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (juce::Colour (0xff384452));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

juce::Font DialogLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return { std::min (0.9f * (float) buttonHeight, 16.0f), juce::Font::bold };
}

juce::Font DialogLookAndFeel::getAlertWindowTitleFont()
{
    return { 20.0f, juce::Font::bold };
}

juce::Font DialogLookAndFeel::getAlertWindowMessageFont()
{
    return { 16.0f, juce::Font::plain };
}

void DialogLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& textLayout)
{
    placeButtons (alert);

    const auto bounds = alert.getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff131415), 0.0f, juce::Colour (0xff0e0f10), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (juce::Colour (0xffd2e1eb));
    g.drawRoundedRectangle (bounds, 5.0f, 1.0f);

    const auto textTop = (float) textArea.getY() + 0.1f * (float) textArea.getHeight();
    const auto textLeft = (float) textArea.getCentreX() - textLayout.getWidth() / 2.0f;
    textLayout.draw (g, { textLeft, textTop, textLayout.getWidth(), textLayout.getHeight() });
}
