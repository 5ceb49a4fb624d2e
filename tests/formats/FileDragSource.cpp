// Another application's window from which the user drags a file, as a file manager's
// would: pressing the mouse in it and moving starts an external drag of the file named
// on the command line, by XDND to whatever window the pointer is released over. Quits
// when the drag ends. Usage: vantrel_file_drag_source FILE
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class DragSource : public juce::Component
{
public:
    explicit DragSource (juce::String path) : file (std::move (path)) {}

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    void mouseDrag (const juce::MouseEvent&) override
    {
        if (! dragging)
            dragging = juce::DragAndDropContainer::performExternalDragDropOfFiles (
                { file }, false, this, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    juce::String file;
    bool dragging = false;
};
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
        return 2;

    const juce::ScopedJuceInitialiser_GUI juce;
    DragSource source (juce::String::fromUTF8 (argv[1]));
    source.setBounds (0, 0, 200, 200);
    source.setName ("File drag source");
    source.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    source.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
