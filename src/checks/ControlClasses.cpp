#include "checks/ControlClasses.h"

#include "checks/ClassNameCache.h"
#include "core/TextUtil.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr TControlClass Focusable{true, false, false, false, false};
constexpr TControlClass NoFocus{false, false, false, false, false};
constexpr TControlClass Graphic{false, true, false, false, false};
constexpr TControlClass GraphicLabel{false, true, false, true, false};
constexpr TControlClass Line{false, true, false, false, true};
constexpr TControlClass Radio{false, false, true, false, false};
// Some third-party labels have a window and a TabOrder; none takes focus.
constexpr TControlClass WindowedLabel{false, false, false, true, false};
// Focusable when it has a window (a data-aware image); without TabOrder it is a picture.
constexpr TControlClass Picture{true, true, false, false, false};

// The one table of class defaults. Exact names come first; a pattern "*Ending" matches every
// class whose name ends so (after any trailing digits, as in TToolbar97), the first match
// winning. A class that matches nothing is focusable and windowed.
const TControlClassRow Rows[] = {
    // Containers and decorations that take no focus themselves (VCL: TabStop default False).
    {"TPanel", NoFocus},
    {"TGroupBox", NoFocus},
    {"TScrollBox", NoFocus},
    {"TToolBar", NoFocus},
    {"TStatusBar", NoFocus},
    {"TProgressBar", NoFocus},
    {"TStaticText", NoFocus},
    {"TUpDown", NoFocus},
    {"TDBNavigator", NoFocus},
    {"TCoolBar", NoFocus},
    {"TControlBar", NoFocus},
    {"TPageScroller", NoFocus},
    {"THeaderControl", NoFocus},
    {"THeader", NoFocus},
    {"TAnimate", NoFocus},
    {"TFrame", NoFocus},
    {"TTabSheet", NoFocus},
    {"TPage", NoFocus},
    {"TFlowPanel", NoFocus},
    {"TGridPanel", NoFocus},
    {"TCategoryPanelGroup", NoFocus},
    {"TCategoryPanel", NoFocus},
    {"TSplitView", NoFocus},
    {"TCardPanel", NoFocus},
    {"TCard", NoFocus},
    {"TActionToolBar", NoFocus},
    {"TActionMainMenuBar", NoFocus},
    {"TRibbon", NoFocus},
    {"TChart", NoFocus},
    {"TDBChart", NoFocus},
    // Graphic controls: no window, no place in the tab list.
    {"TLabel", GraphicLabel},
    {"TDBText", GraphicLabel},
    {"TImage", Graphic},
    {"TBevel", Line},
    {"TShape", Line},
    {"TSpeedButton", Graphic},
    {"TToolButton", Graphic},
    {"TPaintBox", Graphic},
    {"TSplitter", Graphic},
    {"TGauge", Graphic},
    // Radio buttons: VCL sets TabStop from Checked at run time, so their TabStop is not read.
    {"TRadioButton", Radio},
    // Common focusable classes, listed so that no ending below catches them.
    {"TEdit", Focusable},
    {"TButton", Focusable},
    {"TBitBtn", Focusable},
    {"TCheckBox", Focusable},
    {"TComboBox", Focusable},
    {"TMemo", Focusable},
    {"TListBox", Focusable},
    {"TRadioGroup", Focusable},
    {"TPageControl", Focusable},
    {"TTabControl", Focusable},
    {"TTrackBar", Focusable},
    {"TScrollBar", Focusable},
    {"TDBGrid", Focusable},
    {"TStringGrid", Focusable},
    {"TDrawGrid", Focusable},
    {"TListView", Focusable},
    {"TTreeView", Focusable},
    {"TRichEdit", Focusable},
    {"TMaskEdit", Focusable},
    {"TSpinEdit", Focusable},
    {"TDateTimePicker", Focusable},
    {"TMonthCalendar", Focusable},
    {"TLabeledEdit", Focusable},
    {"TDBEdit", Focusable},
    {"TDBMemo", Focusable},
    {"TDBImage", Focusable},
    {"TDBCtrlGrid", Focusable},
    // Endings: data-aware and third-party look-alikes.
    {"*RadioButton", Radio},
    {"*RadioGroup", Focusable},
    {"*GroupBox", NoFocus},
    {"*Panel", NoFocus},
    {"*ScrollBox", NoFocus},
    {"*ToolBar", NoFocus},
    {"*StatusBar", NoFocus},
    {"*ProgressBar", NoFocus},
    {"*StaticText", NoFocus},
    {"*UpDown", NoFocus},
    {"*Navigator", NoFocus},
    {"*CoolBar", NoFocus},
    {"*ControlBar", NoFocus},
    {"*MenuBar", NoFocus},
    {"*Dock", NoFocus},
    {"*Frame", NoFocus},
    {"*TabSheet", NoFocus},
    {"*Page", NoFocus},
    {"*HeaderControl", NoFocus},
    {"*Header", NoFocus},
    {"*Splitter", NoFocus},
    {"*Chart", NoFocus},
    {"*Gauge", NoFocus},
    {"*Animate", NoFocus},
    {"*Ribbon", NoFocus},
    {"*Bevel", Line},
    {"*Shape", Line},
    {"*SpeedButton", Graphic},
    {"*ToolButton", Graphic},
    {"*PaintBox", Graphic},
    {"*DBText", GraphicLabel},
    // Non-visual components that store a size: no window either.
    {"*ImageList", Graphic},
    {"*Label", WindowedLabel},
    {"*Image", Picture},
};

struct TTables {
    std::unordered_map<std::string_view, TControlClass> Exact;
    std::unordered_map<std::string, TControlClass> ExactLower;
    std::vector<std::pair<std::string, TControlClass>> EndingsLower;

    TTables() {
        for (const TControlClassRow& row : Rows) {
            const std::string_view pattern = row.Pattern;
            if (pattern.starts_with('*')) {
                EndingsLower.emplace_back(AsciiLower(pattern.substr(1)), row.Class);
            } else {
                Exact.emplace(pattern, row.Class);
                ExactLower.emplace(AsciiLower(pattern), row.Class);
            }
        }
    }
};

const TTables& Tables() {
    static const TTables tables;
    return tables;
}

} // namespace

namespace {

TControlClass LookUp(std::string_view className) {
    const TTables& tables = Tables();
    if (const auto it = tables.Exact.find(className); it != tables.Exact.end())
        return it->second;
    const std::string lower = AsciiLower(className);
    if (const auto it = tables.ExactLower.find(lower); it != tables.ExactLower.end())
        return it->second;
    std::string_view stem = lower;
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9')
        stem.remove_suffix(1);
    for (const auto& [ending, controlClass] : tables.EndingsLower)
        if (stem.size() > ending.size() && stem.ends_with(ending))
            return controlClass;
    return Focusable;
}

} // namespace

TControlClass ControlClass(std::string_view className) {
    return CachedByClassName<TControlClass, LookUp>(className);
}

const TControlClassRow* ControlClassRows(int& count) {
    count = static_cast<int>(std::size(Rows));
    return Rows;
}
