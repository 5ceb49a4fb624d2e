#include "MenuBar.h"

namespace
{
constexpr int factoryBase = 1000;
constexpr int loadBase = 2000;
constexpr int renameBase = 5000;
constexpr int deleteBase = 8000;
// The hint in an empty user section; disabled, so never a result.
constexpr int noUserPresetsId = 999;

// The index of `result` within [base, end), or -1.
int indexIn (int result, int base, int end)
{
    return result >= base && result < end ? result - base : -1;
}

// Factory presets first, then user presets; -1 when the current preset is in neither list.
int currentPresetPosition (const PresettableProcessor& presets, const juce::StringArray& factory, const juce::StringArray& user)
{
    const auto name = presets.getCurrentPresetName();
    if (! presets.isCurrentPresetUser())
        return factory.indexOf (name);

    const auto i = user.indexOf (presets.getExistingUserPresetName (name));
    return i < 0 ? -1 : factory.size() + i;
}

// Why there is nothing to list, when that is not for want of presets, as a file that
// cannot be loaded says why.
juce::String emptyUserSectionText (const PresettableProcessor& presets)
{
    const auto problem = presets.getUserPresetFolderProblem();
    return problem == vantrel::FolderProblem::none ? juce::String ("None yet: the save button adds one")
                                                   : "Cannot be listed: " + vantrel::describeFolderProblem (problem);
}
} // namespace

juce::PopupMenu MenuBar::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLook);
    if (presets == nullptr)
        return menu;

    const auto current = presets->getCurrentPresetName();
    const auto currentIsFactory = ! presets->isCurrentPresetUser();

    menu.addSectionHeader ("Factory Presets");
    const auto factory = presets->getFactoryPresetNames();
    for (int i = 0; i < factory.size(); ++i)
        menu.addItem (factoryBase + i, factory[i], true, currentIsFactory && factory[i] == current);

    menu.addSeparator();
    menu.addSectionHeader ("User Presets");
    const auto user = presets->getUserPresetNames();
    if (user.isEmpty())
        menu.addItem (noUserPresetsId, emptyUserSectionText (*presets), false);
    const auto currentUser = currentIsFactory ? juce::String() : presets->getExistingUserPresetName (current);
    for (int i = 0; i < user.size() && loadBase + i < renameBase; ++i)
    {
        juce::PopupMenu actions;
        actions.addItem (loadBase + i, "Load");
        actions.addItem (renameBase + i, "Rename");
        actions.addItem (deleteBase + i, "Delete");
        menu.addSubMenu (user[i], actions, true, nullptr, currentUser.isNotEmpty() && user[i] == currentUser);
    }
    return menu;
}

void MenuBar::showPresetMenu()
{
    if (presets == nullptr)
        return;

    // One column, which scrolls when it is taller than the screen: JUCE would otherwise
    // split a long list into columns of equal width and cut what does not fit.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (std::max (180, (int) std::round (4.0f * (float) getHeight())))
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (standardItemHeight);
    showMenuUnder (presetButton, createPresetMenu(), options, [this] (int result)
    {
        if (result != 0)
            handlePresetMenuResult (result);
    });
}

void MenuBar::handlePresetMenuResult (int result)
{
    if (presets == nullptr)
        return;

    const auto factory = presets->getFactoryPresetNames();
    const auto user = presets->getUserPresetNames();

    if (const auto i = indexIn (result, factoryBase, loadBase); juce::isPositiveAndBelow (i, factory.size()))
    {
        presets->applyFactoryPreset (factory[i]);
        refreshPresetButtonText();
    }
    else if (const auto j = indexIn (result, loadBase, renameBase); juce::isPositiveAndBelow (j, user.size()))
    {
        loadPreset (user[j]);
    }
    else if (const auto k = indexIn (result, renameBase, deleteBase); juce::isPositiveAndBelow (k, user.size()))
    {
        showRenamePresetDialog (user[k]);
    }
    else if (const auto m = indexIn (result, deleteBase, std::numeric_limits<int>::max()); juce::isPositiveAndBelow (m, user.size()))
    {
        confirmDeletePreset (user[m]);
    }
}

void MenuBar::stepPreset (int direction)
{
    if (presets == nullptr)
        return;

    const auto factory = presets->getFactoryPresetNames();
    const auto user = presets->getUserPresetNames();
    const auto count = factory.size() + user.size();
    if (count == 0)
        return;

    // From outside the lists, forward starts at the first preset and back at the last.
    const auto current = currentPresetPosition (*presets, factory, user);
    const auto position = current >= 0 ? current : (direction > 0 ? count - 1 : 0);
    const auto next = (position + (direction > 0 ? 1 : -1) + count) % count;

    if (next < factory.size())
    {
        presets->applyFactoryPreset (factory[next]);
        refreshPresetButtonText();
    }
    else
    {
        loadPreset (user[next - factory.size()]);
    }
}
