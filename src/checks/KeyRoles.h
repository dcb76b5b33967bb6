#pragma once

#include <cstdint>
#include <string_view>

// What a control does with the access key of its caption, by its class name: the class table
// of ControlClasses.h, and the endings that make a menu, a tab sheet, a label or a non-visual
// component, so that look-alikes (TcxTabSheet, TRzLabel, TJvPopupMenu) are known too.

enum class TKeyRole : uint8_t {
    // Takes the focus or clicks on its key: buttons, check boxes, radio buttons, edits with a
    // caption, group boxes (which hand the focus to their first control), classes not known.
    Control,
    // Hands the focus to its FocusControl: TLabel, TStaticText and look-alikes.
    Label,
    // A page of a page control: its caption selects it; its controls are shown only with it.
    Sheet,
    // A main or popup menu: its items are one menu level, each item's items another.
    Menu,
    // Clicked by its key only where its tool bar shows captions.
    ToolButton,
    // Shows a caption but cannot take the focus, so its key does nothing: panels, status bars.
    NoFocus,
    // Reaches nothing, nor does anything it holds: action lists, actions, dialogs.
    NonVisual,
};

// Letter case and trailing digits (TToolbar97) are ignored.
TKeyRole KeyRoleOf(std::string_view className);
