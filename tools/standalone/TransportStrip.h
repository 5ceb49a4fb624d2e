#pragma once

#include "FileExport.h"
#include "FilePlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantrel
{
// The Standalone's transport, above its editor: Open, the file's name and length,
// Play/Stop (Space, wherever the window's focus is), Loop, a position bar to click, and
// Export. Remembers the file and the position in the Standalone's settings (null for
// none). Message thread only.
class TransportStrip : public juce::Component,
                       public juce::KeyListener,
                       private juce::Timer
{
public:
    TransportStrip (FilePlayer& player, juce::AudioProcessor& processor, juce::PropertySet* settings);
    ~TransportStrip() override;

    static constexpr int height = 34;

    // Called after a file is opened.
    std::function<void()> onFileChange;

    // Opens a file to play, or reports in one line why not and keeps the current one.
    void openFile (const juce::File& file);

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    class PositionBar;

    void timerCallback() override;
    void chooseFile();
    void togglePlaying();
    void seekTo (double fraction);
    void askAndExport();
    void startExport (const juce::File& target);
    void finishExport();
    void report (const juce::String& message);
    void restoreRemembered();
    void remember();
    void refresh();

    FilePlayer& player;
    juce::AudioProcessor& processor;
    juce::PropertySet* settings;

    juce::TextButton openButton { "Open..." }, playButton { "Play" }, exportButton { "Export..." };
    juce::ToggleButton loopButton { "Loop" };
    juce::Label nameLabel;
    std::unique_ptr<PositionBar> positionBar;
    double exportProgress = 0.0;
    juce::ProgressBar exportBar { exportProgress };
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<FileExport> exportJob;
    bool reportShowing = false;
};
} // namespace vantrel
