/*
 * Offers copying either slot onto the other. The id offset is the source slot's enum value, which
 * the handler casts back to a Slot for copySlot.
 */
#include "MenuBar.h"

#include "state/UndoHistory.h"

namespace
{
// "Copy A to B", then "Copy B to A".
constexpr int firstCopyId = 910001;

juce::String copyText (vantrel::Slot from)
{
    return vantrel::undoSteps::slotCopy (vantrel::slotName (from), vantrel::slotName (vantrel::otherSlot (from)));
}
} // namespace

juce::PopupMenu MenuBar::createSlotMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLook);
    // Ids depend on the two slots having the values 0 and 1, the only offsets the handler accepts.
    // Without presets the items are greyed out.
    for (const auto from : { vantrel::Slot::a, vantrel::Slot::b })
        menu.addItem (firstCopyId + (int) from, copyText (from), presets != nullptr);
    return menu;
}

void MenuBar::showSlotMenu()
{
    if (presets == nullptr)
        return;

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (std::max (120, (int) std::round (2.4f * (float) getHeight())))
                             .withStandardItemHeight (standardItemHeight);
    showMenuUnder (slotMenuButton, createSlotMenu(), options, [this] (int result) { handleSlotMenuResult (result); });
}

void MenuBar::handleSlotMenuResult (int result)
{
    if (presets != nullptr && juce::isPositiveAndBelow (result - firstCopyId, 2))
        presets->copySlot (static_cast<vantrel::Slot> (result - firstCopyId));
    // Runs whatever the result was, even when nothing was copied.
    timerCallback();
}
