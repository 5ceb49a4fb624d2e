#pragma once

#include <juce_graphics/juce_graphics.h>

// Every colour the plug-in draws with, named for what it is for. A value written twice
// means two purposes that happen to share it: change one without the other. Read-only,
// so any thread may read it; the drawing is on the message thread.
namespace vantrel::palette
{
// The panel's two accents: the controls, the frame and header, the response display's
// shaped curve, the value labels' editor and the resizer.
inline const juce::Colour accent { 0xffae60ff };
// Round the control that has the keyboard focus, and a focused dialog field's outline.
inline const juce::Colour focus { 0xff4eff24 };
inline const juce::Colour secondaryAccent { 0xff6a92ff };

// The main panel's backdrop, header and captions.
namespace panel
{
inline const juce::Colour backgroundTop { 0xff0d101a };
inline const juce::Colour backgroundBottom { 0xff090a12 };
inline const juce::Colour frame { 0xff10131d };
inline const juce::Colour frameEdgeOff { 0x18ffffff };
inline const juce::Colour section { 0xff0c0e18 };
inline const juce::Colour sectionEdge { 0x12ffffff };
inline const juce::Colour stripLine { 0x1fffffff };
inline const juce::Colour caption { 0xffdcdce4 };
inline const juce::Colour captionOff { 0xff8a8a94 };
inline const juce::Colour title { 0xfff3f0fb };
inline const juce::Colour titleOff { 0xff9a9aa6 };
inline const juce::Colour dividerOff { 0xff5a5a66 };
inline const juce::Colour subtitle { 0xffa9b3d6 };
inline const juce::Colour subtitleOff { 0xff787a84 };
// The quality badge in the header; powered, its edge and fill are the accent.
inline const juce::Colour qualityBadgeText { 0xffe4d4ff };
inline const juce::Colour qualityBadgeTextOff { 0xff8a8a94 };
inline const juce::Colour qualityBadgeEdgeOff { 0xff4a4c58 };
// The window's corner resizer when the mouse is elsewhere; over it, the accent.
inline const juce::Colour resizer { 0x40ffffff };
} // namespace panel

namespace knob
{
inline const juce::Colour track { 0xff24283a };
inline const juce::Colour arcOff { 0xff4a4c58 };
inline const juce::Colour pointer { 0xfff0ecfa };
inline const juce::Colour pointerPressed { 0xffffffff };
inline const juce::Colour pointerOff { 0xff8a8a94 };
inline const juce::Colour shadow { 0x8c000000 };
inline const juce::Colour bodyTop { 0xff2c3143 };
inline const juce::Colour bodyBottom { 0xff131621 };
inline const juce::Colour rimTop { 0x38ffffff };
inline const juce::Colour rimBottom { 0x06ffffff };
inline const juce::Colour capTop { 0xff191c28 };
inline const juce::Colour capBottom { 0xff232738 };
} // namespace knob

// The focus and mode toggles; a selected key of a powered panel is filled with the accents.
namespace toggle
{
inline const juce::Colour key { 0xff141723 };
inline const juce::Colour selectedKeyOff { 0xff3a3c48 };
inline const juce::Colour edge { 0x1cffffff };
inline const juce::Colour edgeLit { 0x40ffffff };
inline const juce::Colour text { 0xff8f94a8 };
inline const juce::Colour textHovered { 0xffd0d3e2 };
inline const juce::Colour textSelected { 0xffffffff };
inline const juce::Colour textOff { 0xff6e7080 };
inline const juce::Colour textSelectedOff { 0xffb4b4be };
} // namespace toggle

// The power switch; when on, its glow and ring are the accent.
namespace powerButton
{
inline const juce::Colour plateTop { 0xff262a3a };
inline const juce::Colour plateBottom { 0xff10131c };
inline const juce::Colour ringOff { 0x26ffffff };
inline const juce::Colour ringOffHovered { 0x50ffffff };
inline const juce::Colour icon { 0xfff6edff };
inline const juce::Colour iconOff { 0xff6b6e7c };
inline const juce::Colour iconOffHovered { 0xff9a9caa };
} // namespace powerButton

// The values under the knobs; their editor's outline, selection and caret are the accent.
namespace valueLabel
{
inline const juce::Colour text { 0xffc9cbe0 };
inline const juce::Colour editedText { 0xffffffff };
inline const juce::Colour editorBackground { 0xff141827 };
} // namespace valueLabel

namespace meter
{
inline const juce::Colour label { 0xffe4e4ec };
inline const juce::Colour labelOff { 0xff868692 };
inline const juce::Colour bodyTop { 0xff121420 };
inline const juce::Colour bodyBottom { 0xff0a0c14 };
inline const juce::Colour bodyEdge { 0x18ffffff };
// Segments by their height in the column, from the bottom.
inline const juce::Colour segment { 0xff7e48d6 };
inline const juce::Colour segmentWarm { 0xffb869ff };
inline const juce::Colour segmentHot { 0xffe2c2ff };
inline const juce::Colour segmentOff { 0xff585866 };
inline const juce::Colour hotHighlight { 0x5ffff8ff };
} // namespace meter

// The response display and the live view; their shaped colour and frame come from the accents.
namespace display
{
// The dry curve and the cut regions, drawn at several alphas.
inline const juce::Colour cream { 0xfffff0cd };
// The grid and the gain axis, drawn at several alphas.
inline const juce::Colour grid { 0xffcacfe6 };
inline const juce::Colour frameOff { 0x0affffff };
inline const juce::Colour plotTop { 0xff080c18 };
inline const juce::Colour plotBottom { 0xff030710 };
inline const juce::Colour plotEdge { 0x0cffffff };
inline const juce::Colour title { 0xffc8cad6 };
inline const juce::Colour titleOff { 0xff787a84 };
inline const juce::Colour gainLabel { 0xffa2a8bc };
inline const juce::Colour timeLabel { 0xff80879c };
inline const juce::Colour legendText { 0xffdadce8 };
inline const juce::Colour badgeTop { 0xff121622 };
inline const juce::Colour badgeBottom { 0xff0a0c16 };
inline const juce::Colour badgeDivider { 0x14ffffff };
inline const juce::Colour badgeLabel { 0xff969aac };
inline const juce::Colour clipBadge { 0xffffb268 };
// The live view's gain trace and its 0 dB line.
inline const juce::Colour gainTrace { 0xffffb268 };
} // namespace display

namespace menuBar
{
inline const juce::Colour background { 0xff0b0d16 };
inline const juce::Colour bottomLine { 0x14ffffff };
} // namespace menuBar

// What the popup menus, the dialogs and the menu bar's buttons share.
namespace chrome
{
inline const juce::Colour outline { 0xff384452 };
inline const juce::Colour buttonPlate { 0xff181e24 };
inline const juce::Colour text { 0xffeff5ff };
} // namespace chrome

namespace popupMenu
{
inline const juce::Colour backgroundTop { 0xff101112 };
inline const juce::Colour backgroundBottom { 0xff0f1011 };
inline const juce::Colour innerOutline { 0xb44e4f51 };
inline const juce::Colour separator { 0xff2a333d };
inline const juce::Colour highlight { 0x28ffffff };
inline const juce::Colour itemText { 0xf0e6eef2 };
inline const juce::Colour highlightedItemText { 0xffffffff };
inline const juce::Colour sectionHeader { 0xffffffff };
inline const juce::Colour checkBox { 0x14ffffff };
inline const juce::Colour checkBoxTicked { 0x34ffffff };
inline const juce::Colour checkBoxEdge { 0x84b4c2d4 };
inline const juce::Colour checkBoxEdgeTicked { 0xdcb4c2d4 };
inline const juce::Colour tick { 0xf0f5faff };
} // namespace popupMenu

namespace dialog
{
inline const juce::Colour background { 0xff12161b };
inline const juce::Colour boxTop { 0xff131415 };
inline const juce::Colour boxBottom { 0xff0e0f10 };
inline const juce::Colour boxOutline { 0xffd2e1eb };
inline const juce::Colour text { 0xdcd2e1eb };
inline const juce::Colour fieldBackground { 0xff161c22 };
inline const juce::Colour highlightedFieldText { 0xffffffff };
inline const juce::Colour focusedFieldOutline = focus;
inline const juce::Colour button { 0xff1c232b };
inline const juce::Colour buttonOn { 0xff26303a };
inline const juce::Colour placedButton { 0xff27374d };
// Over the window behind an open dialog.
inline const juce::Colour backdrop { 0x99000000 };
} // namespace dialog

// The menu bar's icons; a labelled button is a chrome plate.
// The menu bar's A|B switch: the active slot's half of the plate, and the other's letter.
namespace slotSwitch
{
inline const juce::Colour activeKey { 0xff4a3a6e };
inline const juce::Colour inactiveText { 0xff7d8796 };
} // namespace slotSwitch

namespace iconButton
{
inline const juce::Colour icon { 0xffd2e1eb };
inline const juce::Colour iconHighlighted { 0xffffffff };
} // namespace iconButton
} // namespace vantrel::palette
