/*
 * Checks that the preset dialogs receive the keyboard soon enough, keep it while open, and dim the
 * editor behind them. Input goes out through the hosting functions and comes back as events, so
 * each step has to run the message loop before its effect can be seen. The helpers do this in two
 * ways: waitForDialog stops as soon as a title appears, while typeKeys and strike run the loop for
 * a set time.
 */
#include "OnScreenFixture.h"

namespace vantrel::testing
{
namespace
{
// The editor's window under a window manager, which hands the keyboard to a window only
// when it chooses to: every click and key here is real X input, as a user's is.
class DialogsUnderAWindowManager : public OnScreenFixture
{
protected:
    DialogsUnderAWindowManager()
    {
        // The condition is never true, so the loop runs to its limit and the window can settle
        // before the first click.
        runMessagesUntil ([] { return false; }, 500);
    }

    void clickOn (const juce::Component& c)
    {
        // The pointer is moved in screen coordinates, so bounds relative to the bar would miss the
        // button.
        const auto centre = c.getScreenBounds().getCentre();
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y));
    }

    // Throws where other helpers assert, because a GoogleTest ASSERT returns without a value and
    // this function owes a reference.
    juce::Component& barButton (const juce::String& title)
    {
        for (auto* c : bar().getChildren())
            if (c->getTitle() == title)
                return *c;
        throw std::runtime_error ("no bar button " + title.toStdString());
    }

    static bool waitForDialog (const juce::String& title)
    {
        return runMessagesUntil ([&title] { return openDialogTitle() == title; });
    }

    static void typeKeys (const std::string& text)
    {
        ASSERT_TRUE (hosting::typeText (text));
        runMessagesUntil ([] { return false; }, 300);
    }

    static void strike (const std::string& keyName)
    {
        ASSERT_TRUE (hosting::pressKey (keyName));
        runMessagesUntil ([] { return false; }, 300);
    }
};

TEST_F (DialogsUnderAWindowManager, ANameTypedAtOnceIntoSaveOrRenameIsTheOneReturnKeeps)
{
    const struct
    {
        const char* dialog;
        std::function<void()> open;
        const char* typed;
        juce::StringArray filesAfter;
    } cases[] {
        { "Save Preset", [this] { clickOn (barButton ("Save Preset")); }, "kick one", { "Kick.xml", "kick one.xml" } },
        { "Rename Preset", [this] { bar().handlePresetMenuResult (5000); }, "snare two", { "snare two.xml" } },
    };

    for (const auto& c : cases)
    {
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        c.open();
        ASSERT_TRUE (waitForDialog (c.dialog)) << c.dialog;

        // Typing starts as soon as the title shows, with no click into the field, so late focus
        // would lose the first letters.
        typeKeys (c.typed);
        EXPECT_EQ (openDialog()->getTextEditorContents ("presetName"), c.typed) << c.dialog;
        strike ("Return");
        EXPECT_TRUE (waitForDialog ("Success")) << c.dialog;
        EXPECT_EQ (presetFiles(), c.filesAfter) << c.dialog;

        strike ("Return");
        EXPECT_TRUE (runMessagesUntil ([] { return openDialog() == nullptr; })) << "Return closes the notice after " << c.dialog;
    }
}

TEST_F (DialogsUnderAWindowManager, TheQuestionsTakeEscapeAndTheDialogDimsTheWindowBehindIt)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    // A pixel near the bottom left corner, clear of the dialog in the middle, so it shows the
    // panel and whatever is laid over it.
    const auto corner = [this] { return editor.createComponentSnapshot (editor.getLocalBounds()).getPixelAt (2, editor.getHeight() - 3); };
    const auto undimmed = corner();

    // Gives Ctrl+Z something to undo. Without this edit the later check on attack would hold even
    // if the key reached the panel.
    processor.beginUndoTransaction ("Edit");
    processor.setParamValue ("attack", 3.0f);
    processor.commitUndoTransactionIfNeeded();

    clickOn (barButton ("Save Preset"));
    ASSERT_TRUE (waitForDialog ("Save Preset"));
    // A corner of brightness 0.5 has to fall below 0.3.
    EXPECT_LT (corner().getBrightness(), 0.6f * undimmed.getBrightness());
    EXPECT_TRUE (editor.getScreenBounds().contains (openDialog()->getScreenBounds()));
    // Sends Ctrl+Z without waiting; the Tab that follows runs the loop for both.
    ASSERT_TRUE (hosting::pressKey ("z", true));
    strike ("Tab");
    EXPECT_EQ (processor.getPlainValues().read()[vantrel::attackIndex], 3.0f) << "Ctrl+Z reached the panel behind the dialog";
    EXPECT_TRUE (openDialog()->isParentOf (juce::Component::getCurrentlyFocusedComponent())) << "Tab left the dialog";
    strike ("Escape");

    bar().handlePresetMenuResult (8000);
    ASSERT_TRUE (waitForDialog ("Delete Preset?"));
    strike ("Escape");
    EXPECT_TRUE (runMessagesUntil ([] { return openDialog() == nullptr; }));
    EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" });
    // An exact match, so no trace of the dimming may stay after the last dialog closes.
    EXPECT_EQ (corner(), undimmed);
}
} // namespace
} // namespace vantrel::testing
