/*
 * Drives a FilePlayer from buttons, the Space key and a position bar, and runs an export as a
 * separate job. User actions call the player first; refresh then copies the state of the player
 * and the job into the controls. A timer calls refresh 15 times a second, so playback and export
 * progress show without a callback from either. Opening, seeking, stopping and destruction write
 * the file and position to the settings, from which the constructor restores them. A reported
 * message takes the place of the file's name until a file is next opened.
 */
#include "TransportStrip.h"

#include "state/PresettableProcessor.h"
#include "ui/style/Palette.h"

namespace vantrel
{
namespace
{
const juce::String fileKey = "playerFile", positionKey = "playerPosition";

// Cuts to whole tenths rather than rounding, and lets minutes run past 59: 75.38 seconds gives 753
// tenths, shown as 1:15.3.
juce::String formatTime (double seconds)
{
    const auto tenths = (int) (seconds * 10.0);
    return juce::String (tenths / 600) + ":" + juce::String ((tenths / 10) % 60).paddedLeft ('0', 2) + "."
           + juce::String (tenths % 10);
}

// A processor that is not a PresettableProcessor has no quality to ask for, so it exports at
// standard.
vantrel::Quality qualityOf (const juce::AudioProcessor& processor)
{
    const auto* presettable = dynamic_cast<const PresettableProcessor*> (&processor);
    return presettable != nullptr ? presettable->getQuality() : vantrel::Quality::standard;
}
} // namespace

// The file's position as a filled bar; a click or a drag seeks.
class TransportStrip::PositionBar : public juce::Component
{
public:
    // Receives a fraction of the bar's width from 0 to 1, not seconds; the strip scales it by the
    // file's length.
    std::function<void (double)> onSeek;
    // Written by refresh, which also asks for the repaint. A click does not set it directly.
    double fraction = 0.0;

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat().reduced (0.5f, 6.5f);
        g.setColour (palette::panel::section);
        g.fillRoundedRectangle (bounds, 3.0f);
        g.setColour (palette::accent);
        g.fillRoundedRectangle (bounds.withWidth (bounds.getWidth() * (float) fraction), 3.0f);
        g.setColour (palette::panel::sectionEdge);
        g.drawRoundedRectangle (bounds, 3.0f, 1.0f);
    }

    void mouseDown (const juce::MouseEvent& event) override { seek (event); }
    void mouseDrag (const juce::MouseEvent& event) override { seek (event); }

private:
    // A drag can leave the bar, so the fraction is clamped: in a bar 200 wide, x = 150 gives 0.75
    // and x = -20 gives 0. The width test prevents a division by zero.
    void seek (const juce::MouseEvent& event)
    {
        if (onSeek != nullptr && getWidth() > 0)
            onSeek (juce::jlimit (0.0, 1.0, (double) event.x / (double) getWidth()));
    }
};

TransportStrip::TransportStrip (FilePlayer& filePlayer, juce::AudioProcessor& audioProcessor, juce::PropertySet* settingsToUse)
    : player (filePlayer), processor (audioProcessor), settings (settingsToUse), positionBar (std::make_unique<PositionBar>())
{
    // The editor keeps the keyboard focus, so that Space reaches the strip through its parent.
    for (auto* button : std::initializer_list<juce::Button*> { &openButton, &playButton, &loopButton, &exportButton })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }
    for (auto* button : { &openButton, &playButton, &exportButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panel::frame);
        button->setColour (juce::TextButton::textColourOffId, palette::panel::caption);
    }
    loopButton.setColour (juce::ToggleButton::textColourId, palette::panel::caption);
    loopButton.setColour (juce::ToggleButton::tickColourId, palette::accent);
    nameLabel.setColour (juce::Label::textColourId, palette::panel::caption);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (*positionBar);
    // Added hidden: it shares the Export button's place and shows only while a job runs.
    addChildComponent (exportBar);
    exportBar.setColour (juce::ProgressBar::foregroundColourId, palette::accent);

    openButton.onClick = [this] { chooseFile(); };
    playButton.onClick = [this] { togglePlaying(); };
    loopButton.setToggleState (player.isLooping(), juce::dontSendNotification);
    loopButton.onClick = [this] { player.setLooping (loopButton.getToggleState()); };
    exportButton.onClick = [this] { askAndExport(); };
    positionBar->onSeek = [this] (double fraction) { seekTo (fraction); };

    // May open a file while onFileChange is still empty, so the owner is not called for a restored
    // file and has to ask the player itself.
    restoreRemembered();
    refresh();
    startTimerHz (15);
}

// Playback moves the position without saving it, so the last one is stored here. The player and
// the settings must therefore outlive the strip.
TransportStrip::~TransportStrip()
{
    remember();
}

void TransportStrip::openFile (const juce::File& file)
{
    const auto opened = player.open (file);
    if (opened.failed())
    {
        report (opened.getErrorMessage());
        return;
    }
    // Lets refresh replace an earlier message with the new file's name.
    reportShowing = false;
    remember();
    refresh();
    if (onFileChange != nullptr)
        onFileChange();
}

// Returning false leaves the key to other listeners. A Space with a modifier held does not compare
// equal and is passed on as well.
bool TransportStrip::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key != juce::KeyPress (juce::KeyPress::spaceKey) || ! player.hasFile())
        return false;
    togglePlaying();
    return true;
}

void TransportStrip::paint (juce::Graphics& g)
{
    g.fillAll (palette::panel::backgroundTop);
    g.setColour (palette::panel::stripLine);
    g.fillRect (getLocalBounds().removeFromBottom (1));
}

void TransportStrip::resized()
{
    auto area = getLocalBounds().reduced (6, 5);
    const auto place = [&area] (juce::Component& component, int width)
    {
        component.setBounds (area.removeFromLeft (width));
        area.removeFromLeft (6);
    };
    place (openButton, 70);
    place (playButton, 56);
    place (loopButton, 64);
    exportButton.setBounds (area.removeFromRight (80));
    area.removeFromRight (6);
    exportBar.setBounds (exportButton.getBounds());
    // The name takes half of what is left, up to 320, and the bar the rest: a strip 800 wide
    // leaves 494, so 247 for the name and, after the gap, 241 for the bar.
    place (nameLabel, juce::jmin (320, area.getWidth() / 2));
    positionBar->setBounds (area);
}

void TransportStrip::timerCallback()
{
    if (exportJob != nullptr && exportJob->isFinished())
        finishExport();
    refresh();
}

void TransportStrip::chooseFile()
{
    // Held as a member because launchAsync returns at once and the chooser has to live until its
    // callback.
    chooser = std::make_unique<juce::FileChooser> ("Open an audio file to play", player.getFile(), "*.wav;*.aif;*.aiff;*.flac");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this] (const juce::FileChooser& chosen)
                          {
                              // A cancelled dialog gives an empty File, which leaves the current
                              // file alone.
                              if (chosen.getResult() != juce::File())
                                  openFile (chosen.getResult());
                          });
}

void TransportStrip::togglePlaying()
{
    player.setPlaying (! player.isPlaying());
    if (! player.isPlaying())
        remember();
    refresh();
}

void TransportStrip::seekTo (double fraction)
{
    player.seek (fraction * player.getLengthSeconds());
    remember();
    refresh();
}

void TransportStrip::askAndExport()
{
    // A job is kept until finishExport resets it, so its presence means that an export is still
    // under way.
    if (! player.hasFile() || exportJob != nullptr)
        return;

    const auto target = exportTargetFor (player.getFile());
    if (! target.exists())
    {
        startExport (target);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ("Replace the export?")
                             .withMessage ("\"" + target.getFileName() + "\" already exists. Replace it?")
                             .withButton ("Replace")
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);
    // The strip may be deleted while the question is open, hence the SafePointer. The first
    // button, Replace, answers 1. The target is captured by value, so the file written is the one
    // asked about.
    juce::AlertWindow::showAsync (options, [safe = juce::Component::SafePointer<TransportStrip> (this), target] (int choice)
                                  {
                                      if (safe != nullptr && choice == 1)
                                          safe->startExport (target);
                                  });
}

void TransportStrip::startExport (const juce::File& target)
{
    exportJob = std::make_unique<FileExport> (player.getFile(), target, currentRenderOptions (processor, qualityOf (processor)));
    exportJob->start();
    exportButton.setVisible (false);
    exportBar.setVisible (true);
}

void TransportStrip::finishExport()
{
    // The file played may have changed meanwhile: the job knows what it wrote.
    const auto result = exportJob->getResult();
    // Copied out, like the result, before the reset destroys the job.
    const auto written = exportJob->getTarget().getFileName();
    exportJob.reset();
    exportBar.setVisible (false);
    exportButton.setVisible (true);
    report (result.wasOk() ? "Exported " + written : result.getErrorMessage());
}

void TransportStrip::report (const juce::String& message)
{
    juce::Logger::writeToLog (message);
    nameLabel.setText (message, juce::dontSendNotification);
    nameLabel.setTooltip (message);
    // Without this the next timer tick would overwrite the message with the file's name.
    reportShowing = true;
}

void TransportStrip::restoreRemembered()
{
    if (settings == nullptr || ! settings->containsKey (fileKey))
        return;

    // Read before the open, which remembers the new file's start.
    const auto position = settings->getDoubleValue (positionKey);
    openFile (juce::File (settings->getValue (fileKey)));
    // If the remembered file could not be opened there is nothing to seek, and the message from
    // openFile stays on show.
    if (player.hasFile())
        player.seek (position);
}

// Without a file the settings stay as they are, so a remembered file that fails to open is tried
// again at the next start.
void TransportStrip::remember()
{
    if (settings == nullptr || ! player.hasFile())
        return;
    settings->setValue (fileKey, player.getFile().getFullPathName());
    settings->setValue (positionKey, player.getPositionSeconds());
}

void TransportStrip::refresh()
{
    const auto loaded = player.hasFile();
    playButton.setEnabled (loaded);
    exportButton.setEnabled (loaded);
    playButton.setButtonText (player.isPlaying() ? "Stop" : "Play");
    // The progress bar holds a reference to this variable, so writing it is enough to move the
    // bar.
    if (exportJob != nullptr)
        exportProgress = exportJob->getProgress();

    if (! reportShowing)
        nameLabel.setText (loaded ? player.getFile().getFileName() + "  " + formatTime (player.getLengthSeconds())
                                  : juce::String ("No file"),
                           juce::dontSendNotification);

    const auto length = player.getLengthSeconds();
    const auto fraction = length > 0.0 ? player.getPositionSeconds() / length : 0.0;
    // Spares a repaint on each tick while the position stands still.
    if (fraction != positionBar->fraction)
    {
        positionBar->fraction = fraction;
        positionBar->repaint();
    }
}
} // namespace vantrel
