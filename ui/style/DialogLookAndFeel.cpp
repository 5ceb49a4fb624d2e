#include "DialogLookAndFeel.h"

#include "FallbackFont.h"
#include "Palette.h"

#include <vector>

namespace palette = vantrel::palette;

namespace
{
// Where the look puts the buttons and the text, as fractions of the dialog's height and of its text area's.
constexpr float buttonRowTop = 0.72f;
constexpr float buttonRowHeight = 0.18f;
constexpr float textTopInArea = 0.1f;

// A dialog's measures in its own units: the margin, the narrowest width and the label
// height of JUCE's own alert windows; a field with room round its text; and buttons of
// 0.18 H that stay big enough to read.
constexpr int edgeGap = 10;
constexpr int minimumWidth = 350;
constexpr int fieldLabelHeight = 18;
constexpr int fieldHeight = 26;
constexpr int minimumHeight = 160;

// The first two buttons, or the only one; a third keeps the framework's place.
std::vector<juce::Rectangle<int>> buttonPlaces (int numButtons, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto y = (int) (buttonRowTop * h);
    const auto buttonHeight = (int) (buttonRowHeight * h);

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
        buttons[(int) i]->setColour (juce::TextButton::buttonColourId, palette::dialog::placedButton);
    }
}
} // namespace

DialogLookAndFeel::DialogLookAndFeel()
{
    setColour (juce::AlertWindow::backgroundColourId, palette::dialog::background);
    setColour (juce::AlertWindow::textColourId, palette::dialog::text);
    setColour (juce::TextEditor::backgroundColourId, palette::dialog::fieldBackground);
    setColour (juce::TextEditor::textColourId, palette::chrome::text);
    setColour (juce::TextEditor::highlightedTextColourId, palette::dialog::highlightedFieldText);
    setColour (juce::TextEditor::outlineColourId, palette::chrome::outline);
    setColour (juce::TextEditor::focusedOutlineColourId, palette::dialog::focusedFieldOutline);
    // AlertWindow gives its text fields the combo-box outline colour in place of the text editor's.
    setColour (juce::ComboBox::outlineColourId, palette::chrome::outline);
    setColour (juce::TextButton::buttonColourId, palette::dialog::button);
    setColour (juce::TextButton::buttonOnColourId, palette::dialog::buttonOn);
    setColour (juce::TextButton::textColourOffId, palette::chrome::text);
    setColour (juce::TextButton::textColourOnId, palette::chrome::text);
}

void DialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto fill = palette::chrome::buttonPlate;
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        fill = fill.brighter (shouldDrawButtonAsDown ? 0.18f : 0.12f);

    const juce::Rectangle<float> area (0.5f, 0.5f, std::max (0.0f, (float) button.getWidth() - 1.0f),
                                       std::max (0.0f, (float) button.getHeight() - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (palette::chrome::outline);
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
    g.setGradientFill (juce::ColourGradient::vertical (palette::dialog::boxTop, 0.0f, palette::dialog::boxBottom, bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (palette::dialog::boxOutline);
    g.drawRoundedRectangle (bounds, 5.0f, 1.0f);

    const auto textTop = (float) textArea.getY() + textTopInArea * (float) textArea.getHeight();
    const auto textLeft = (float) textArea.getCentreX() - textLayout.getWidth() / 2.0f;
    textLayout.draw (g, { textLeft, textTop, textLayout.getWidth(), textLayout.getHeight() });
}

void DialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

// JUCE's V4 look gives a field in an alert window only a line along its foot; here it is
// outlined all round, in the focused colour while it has the focus.
void DialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, focused ? 2 : 1);
}

DialogBox::DialogBox (const juce::String& title, const juce::String& messageText, juce::Component* owner, float scaleToUse)
    : AlertWindow (title, messageText, juce::MessageBoxIconType::NoIcon, owner),
      message (messageText),
      scale (scaleToUse > 0.0f ? scaleToUse : 1.0f)
{
    setTransform (juce::AffineTransform::scale (scale));
    // Tab goes round the dialog's own fields and buttons, as in a window of its own.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

void DialogBox::addTextField (const juce::String& name, const juce::String& initialText, const juce::String& label)
{
    // Given its text without a change message: JUCE would queue one that, arriving after a
    // key typed at once, puts the first text back.
    addTextEditor (name, {});
    auto* field = getTextEditor (name);
    // In a typeface that holds every character of the name, as it is typed.
    const auto font = field->getFont();
    field->onTextChange = [field, font] { field->applyFontToAllText (vantrel::fontCovering (font, field->getText())); };
    field->setText (initialText, false);
    field->applyFontToAllText (vantrel::fontCovering (font, initialText));
    field->setTitle (label);
    field->setJustification (juce::Justification::centredLeft);
    fields.push_back (field);
}

juce::TextButton* DialogBox::getButton (int result) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getCommandID() == result)
            return button;
    return nullptr;
}

// AlertWindow balances its lines at a width guessed from the text's length, which broke
// a long preset name in two; here a line breaks only where it is wider than nine tenths
// of the parent (of the screen before it has one). The text starts a tenth of the way down its area, which starts edgeGap
// down; the height is the one that ends the text, then the fields, above the buttons.
void DialogBox::layOut()
{
    auto& look = getLookAndFeel();
    juce::AttributedString titleAndMessage;
    titleAndMessage.setJustification (juce::Justification::centredTop);
    titleAndMessage.append (getName(), look.getAlertWindowTitleFont(), findColour (textColourId));
    if (message.isNotEmpty())
        titleAndMessage.append ("\n\n" + message, vantrel::fontCovering (look.getAlertWindowMessageFont(), message), findColour (textColourId));

    textLayout.createLayout (titleAndMessage, 0.9f * (float) getParentWidth() / scale - 4.0f * edgeGap);

    const auto width = std::max (minimumWidth, (int) std::ceil (textLayout.getWidth()) + 4 * edgeGap);
    const auto fieldsHeight = (float) fields.size() * (float) (edgeGap + fieldLabelHeight + fieldHeight);
    const auto above = 0.9f * edgeGap + std::ceil (textLayout.getHeight()) + fieldsHeight + edgeGap;
    const auto height = std::max (minimumHeight, (int) std::ceil (above / (buttonRowTop - textTopInArea)));

    setBounds (getBounds().withSizeKeepingCentre (width, height));
    textArea = { edgeGap, edgeGap, width - 2 * edgeGap, height - edgeGap };

    auto y = (int) std::ceil ((float) textArea.getY() + textTopInArea * (float) textArea.getHeight() + textLayout.getHeight());
    for (auto* field : fields)
    {
        y += edgeGap + fieldLabelHeight;
        field->setBounds (proportionOfWidth (0.1f), y, proportionOfWidth (0.8f), fieldHeight);
        y += fieldHeight;
    }
    repaint();
}

void DialogBox::centreOnParent()
{
    if (auto* parent = getParentComponent())
        setCentrePosition (parent->getLocalBounds().getCentre());
}

void DialogBox::parentSizeChanged()
{
    layOut();
    centreOnParent();
}

void DialogBox::paint (juce::Graphics& g)
{
    auto& look = getLookAndFeel();
    look.drawAlertBox (g, *this, textArea, textLayout);

    g.setColour (findColour (textColourId));
    g.setFont (look.getAlertWindowFont());
    for (const auto* field : fields)
        g.drawFittedText (field->getTitle(), field->getX(), field->getY() - fieldLabelHeight, field->getWidth(), fieldLabelHeight,
                          juce::Justification::centredLeft, 1);
}

void DialogBox::lookAndFeelChanged()
{
    AlertWindow::lookAndFeelChanged();
    layOut();
}

void DialogBackdrop::show (juce::Component& window, DialogBox& dialog)
{
    window.addAndMakeVisible (this);
    setBounds (window.getLocalBounds());
    addChildComponent (dialog);
    dialog.layOut();
}

void DialogBackdrop::paint (juce::Graphics& g)
{
    g.fillAll (palette::dialog::backdrop);
}

void DialogBackdrop::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}
