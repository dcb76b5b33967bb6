#include "checks/KeyRoles.h"

#include "checks/ControlClasses.h"
#include "core/TextUtil.h"

#include <string>

namespace {

struct TEnding {
    std::string_view Ending;
    TKeyRole Role;
};

// The first ending that matches wins; what none matches is judged by the class table.
constexpr TEnding Endings[] = {
    {"mainmenu", TKeyRole::Menu},        {"popupmenu", TKeyRole::Menu},
    {"actionlist", TKeyRole::NonVisual}, {"actionmanager", TKeyRole::NonVisual},
    {"action", TKeyRole::NonVisual},     {"dialog", TKeyRole::NonVisual},
    {"imagelist", TKeyRole::NonVisual},
    {"tabsheet", TKeyRole::Sheet},       {"page", TKeyRole::Sheet},
    {"statictext", TKeyRole::Label},     {"groupbox", TKeyRole::Control},
    {"radiogroup", TKeyRole::Control},   {"toolbutton", TKeyRole::ToolButton},
    {"speedbutton", TKeyRole::Control},
};

TKeyRole LookUp(std::string_view className) {
    const std::string lower = AsciiLower(className);
    std::string_view stem = lower;
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9')
        stem.remove_suffix(1);
    for (const TEnding& ending : Endings)
        if (stem.ends_with(ending.Ending))
            return ending.Role;
    const TControlClass controlClass = ControlClass(className);
    if (controlClass.Label)
        return TKeyRole::Label;
    if (controlClass.Graphic || (!controlClass.TabStop && !controlClass.RadioButton))
        return TKeyRole::NoFocus;
    return TKeyRole::Control;
}

struct TCacheEntry {
    std::string Name;
    TKeyRole Role = TKeyRole::Control;
    bool Used = false;
};

} // namespace

// Forms use few classes, each many times: a small cache per thread spares the lowering.
TKeyRole KeyRoleOf(std::string_view className) {
    thread_local TCacheEntry cache[64];
    size_t slot = className.size();
    for (size_t i = 0; i < className.size() && i < 8; ++i)
        slot = slot * 31 + static_cast<unsigned char>(className[className.size() - 1 - i]);
    TCacheEntry& entry = cache[slot % 64];
    if (entry.Used && entry.Name == className)
        return entry.Role;
    const TKeyRole role = LookUp(className);
    entry.Used = className.size() <= 64;
    if (entry.Used) {
        entry.Name.assign(className);
        entry.Role = role;
    }
    return role;
}
