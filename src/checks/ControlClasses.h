#pragma once

#include <string_view>

// What the TabOrder check knows about control classes by their names: the one table of class
// defaults (documented in the README). The IDE writes a property into the form only where it
// differs from the class default, so a missing "TabStop" means the class default.

struct TControlClass {
    // The default of TabStop: false for containers and decorations that take no focus
    // themselves (panels, group boxes, tool bars, status bars, progress bars, ...), true for
    // controls that do and for classes the table does not know.
    bool TabStop = true;
    // No window, so never a place in its parent's tab list: graphic controls (label, image,
    // bevel, speed button, ...) and non-visual components that store a size (image lists).
    bool Graphic = false;
    // A radio button: sibling radio buttons next to each other in the tab sequence are one stop.
    bool RadioButton = false;
    // A label-like class: with a caption it counts as an obstacle of the layout reading.
    bool Label = false;
    // A bevel or shape: drawn as a line, it separates what lies on either side of it and counts
    // as an obstacle of the layout reading.
    bool Separator = false;
};

// Looks the class up by its exact name first, then by the ending of its name (so that the
// data-aware and third-party look-alikes, TDBNavigator, TRzPanel, TcxGroupBox, TJvStatusBar,
// TToolbar97, ..., are known too); letter case is ignored.
TControlClass ControlClass(std::string_view className);

// The rows of the table for documentation and tests: a class name or "*Ending", and the
// TabStop default; graphic and radio classes are marked apart.
struct TControlClassRow {
    const char* Pattern;
    TControlClass Class;
};
const TControlClassRow* ControlClassRows(int& count);
