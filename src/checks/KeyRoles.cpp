#include "checks/KeyRoles.h"

#include "checks/ClassNameCache.h"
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
    {"mainmenu", TKeyRole::Menu},
    {"popupmenu", TKeyRole::Menu},
    {"actionlist", TKeyRole::NonVisual},
    {"actionmanager", TKeyRole::NonVisual},
    {"action", TKeyRole::NonVisual},
    {"dialog", TKeyRole::NonVisual},
    {"imagelist", TKeyRole::NonVisual},
    {"tabsheet", TKeyRole::Sheet},
    {"page", TKeyRole::Sheet},
    {"statictext", TKeyRole::Label},
    {"groupbox", TKeyRole::Control},
    {"radiogroup", TKeyRole::Control},
    {"toolbutton", TKeyRole::ToolButton},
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

} // namespace

TKeyRole KeyRoleOf(std::string_view className) {
    return CachedByClassName<TKeyRole, LookUp>(className);
}
