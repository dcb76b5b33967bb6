#include "checks/AccessKeys.h"

#include "checks/AccessKeyText.h"
#include "checks/ControlClasses.h"
#include "checks/KeyRoles.h"
#include "core/TextUtil.h"
#include "dfm/DfmInherit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// name equals key, a word of ASCII letters of the same length, ignoring letter case.
bool Is(std::string_view name, std::string_view key) {
    for (size_t i = 0; i < key.size(); ++i)
        if ((name[i] | 0x20) != (key[i] | 0x20))
            return false;
    return true;
}

// What the check reads of one object, in one pass over its properties; the first property of a
// name counts, as with FindProp.
struct TProps {
    std::string_view Caption;
    std::string_view EditLabelCaption;
    std::string_view FocusControl;
    std::string_view Action;
    std::string_view ModalResult;
    std::string_view BorderStyle;
    bool HasCaption = false;
    bool HasEditLabelCaption = false;
    bool HasVisible = false;
    bool Visible = true;
    bool Enabled = true;
    bool HasTabStop = false;
    bool TabStop = true;
    bool TabVisible = true;
    bool ShowAccelChar = true;
    bool ShowCaptions = false;
    bool Default = false;
    bool Cancel = false;
};

void ReadProp(const TDfmProp& prop, TProps& props) {
    const std::string_view name = prop.Name;
    switch (name.size()) {
    case 6:
        if (Is(name, "Action") && props.Action.empty())
            props.Action = prop.Value;
        else if (Is(name, "Cancel"))
            props.Cancel = prop.AsBool();
        break;
    case 7:
        if (!props.HasCaption && Is(name, "Caption")) {
            props.HasCaption = true;
            props.Caption = prop.Value;
        } else if (!props.HasVisible && Is(name, "Visible")) {
            props.HasVisible = true;
            props.Visible = prop.AsBool();
        } else if (Is(name, "Enabled")) {
            props.Enabled = prop.AsBool();
        } else if (!props.HasTabStop && Is(name, "TabStop")) {
            props.HasTabStop = true;
            props.TabStop = prop.AsBool();
        } else if (Is(name, "Default")) {
            props.Default = prop.AsBool();
        }
        break;
    case 10:
        if (Is(name, "TabVisible"))
            props.TabVisible = prop.AsBool();
        break;
    case 11:
        if (Is(name, "ModalResult"))
            props.ModalResult = prop.Value;
        else if (Is(name, "BorderStyle"))
            props.BorderStyle = prop.Value;
        break;
    case 12:
        if (Is(name, "FocusControl"))
            props.FocusControl = prop.Value;
        else if (Is(name, "ShowCaptions"))
            props.ShowCaptions = prop.AsBool();
        break;
    case 13:
        if (Is(name, "ShowAccelChar"))
            props.ShowAccelChar = prop.AsBool();
        break;
    case 17:
        if (!props.HasEditLabelCaption && Is(name, "EditLabel.Caption")) {
            props.HasEditLabelCaption = true;
            props.EditLabelCaption = prop.Value;
        }
        break;
    default:
        break;
    }
}

TProps ReadProps(const TDfmObject& object) {
    TProps props;
    for (const TDfmProp& prop : object.Props)
        ReadProp(prop, props);
    return props;
}

// How an object of the form takes part.
enum class TPart : uint8_t {
    Form,
    Control,
    MenuItem,
    Menu,
    // Non-visual components and everything they hold: read for the captions of actions.
    NonVisual,
    Skipped, // collection items
};

struct TNode {
    const TDfmObject* Object = nullptr;
    int Parent = -1;
    // The form or frame that owns its name, so that FocusControl is looked up among its names.
    int Owner = 0;
    // Where its own key counts: a form or tab sheet scope, or a menu level.
    int Scope = 0;
    // Where the keys of its children count.
    int ChildScope = 0;
    TPart Part = TPart::Skipped;
    TKeyRole Role = TKeyRole::Control;
    TProps Props;
    bool Shown = true;   // it and every object above it visible
    bool Enabled = true; // it and every object above it enabled
    bool Complete = true;
};

// A form, a tab sheet or a menu level: what one keypress reaches. Form and sheet scopes nest:
// a sheet's controls are shown with those of every scope above it.
struct TScope {
    int Node = 0;
    int Parent = -1;
    bool Menu = false;
};

// One shown key: a control's caption, or the label of a labelled edit.
struct TMember {
    int Node = 0;
    int Scope = 0;
    std::string Key;
    std::string_view Caption;
    bool EditLabel = false;
};

bool IsComplete(const TDfmObject& object) {
    return object.Kind == dokObject || object.Resolved;
}

// ModalResult as the IDE writes it (a number) or as written by hand.
bool IsOkResult(std::string_view value) {
    return value == "1" || SameTextAscii(value, "mrOk");
}

class TKeyCheck {
public:
    // tops: the forms (top-level objects) to check.
    TKeyCheck(const std::vector<const TDfmObject*>& tops, const std::string& fileName,
              TFindingList& findings)
        : FFileName(fileName), FFindings(findings) {
        Flatten(tops);
    }

    void CheckAll() {
        CollectMembers();
        for (int scope = 0; scope < static_cast<int>(FScopes.size()); ++scope)
            ReportDuplicateKeys(scope);
        ReportButtons(&TProps::Default, TRule::SeveralDefaultButtons, "default");
        ReportButtons(&TProps::Cancel, TRule::SeveralCancelButtons, "cancel");
        for (int node = 0; node < static_cast<int>(FNodes.size()); ++node) {
            if (FNodes[node].Role == TKeyRole::Label)
                ReportLabel(node);
            else if (FNodes[node].Role == TKeyRole::NoFocus)
                ReportKeyWithoutFocus(node);
        }
        for (int node = 0; node < static_cast<int>(FNodes.size()); ++node)
            if (FNodes[node].Part == TPart::Form)
                ReportDialogWithoutDefault(node);
    }

    // Each finding's identity apart from where it stands: its rule and the names of the
    // components it is about, so that a form and its ancestor give the same one.
    const std::vector<std::string>& Identities() const { return FIdentities; }

private:
    void Flatten(const std::vector<const TDfmObject*>& tops);
    void AddNode(const TDfmObject& object, int parent);
    std::string_view CaptionOf(const TNode& node);
    bool ShownByAction(const TNode& node);
    const TDfmObject* ActionOf(const TNode& node);
    int Find(std::string_view name, int owner);
    void CollectMembers();
    void AddMember(int node, std::string_view caption, bool editLabel);
    bool Holds(int outer, int inner) const;
    bool Reaches(int scope, int other) const;
    void ReportDuplicateKeys(int scope);
    void ReportClash(int scope, const std::string& key, std::vector<const TMember*>& clash);
    void ReportButtons(bool TProps::*flag, TRule rule, const char* kind);
    void ReportLabel(int index);
    std::string WhyNoFocus(int target) const;
    void ReportKeyWithoutFocus(int index);
    void ReportDialogWithoutDefault(int form);
    std::string MemberName(const TMember& member) const;
    std::string FreeLetters(const TMember& member) const;
    std::string Context(int node) const;
    TFinding& Add(TFindingSeverity severity, int node, TRule rule, std::string context,
                  std::string message, std::string identity);

    const std::string& FFileName;
    TFindingList& FFindings;
    std::vector<TNode> FNodes;
    std::vector<TScope> FScopes;
    std::vector<TMember> FMembers;
    bool FComplete = true;
    // Lower-case names to nodes, made when a FocusControl or an Action is first looked up.
    std::unordered_map<std::string, std::vector<int>> FNames;
    std::vector<std::string> FIdentities;
};

void TKeyCheck::Flatten(const std::vector<const TDfmObject*>& tops) {
    std::vector<std::pair<const TDfmObject*, int>> pending;
    for (auto top = tops.rbegin(); top != tops.rend(); ++top)
        pending.emplace_back(*top, -1);
    while (!pending.empty()) {
        const auto [object, parent] = pending.back();
        pending.pop_back();
        AddNode(*object, parent);
        if (FNodes.back().Part == TPart::Skipped)
            continue;
        const int index = static_cast<int>(FNodes.size()) - 1;
        for (auto child = object->Children.rbegin(); child != object->Children.rend(); ++child)
            pending.emplace_back(child->get(), index);
    }
}

void TKeyCheck::AddNode(const TDfmObject& object, int parent) {
    const int index = static_cast<int>(FNodes.size());
    TNode& node = FNodes.emplace_back();
    node.Object = &object;
    node.Parent = parent;
    node.Complete = IsComplete(object);
    FComplete = FComplete && node.Complete;
    if (object.IsCollectionItem)
        return;
    node.Role = KeyRoleOf(object.ClassName);
    node.Props = ReadProps(object);
    const TNode* above = parent >= 0 ? &FNodes[static_cast<size_t>(parent)] : nullptr;
    node.Owner = !above || object.Kind == dokInline ? index : above->Owner;
    if (!above) {
        node.Part = TPart::Form;
    } else if (above->Part == TPart::NonVisual || node.Role == TKeyRole::NonVisual) {
        node.Part = TPart::NonVisual;
        return;
    } else if (above->Part == TPart::Menu || above->Part == TPart::MenuItem) {
        node.Part = TPart::MenuItem;
    } else if (node.Role == TKeyRole::Menu) {
        node.Part = TPart::Menu;
    } else {
        node.Part = TPart::Control;
    }
    node.Shown = (!above || above->Shown) && node.Props.Visible &&
                 (node.Role != TKeyRole::Sheet || node.Props.TabVisible);
    node.Enabled = (!above || above->Enabled) && node.Props.Enabled;
    node.Scope = above ? above->ChildScope : 0;
    node.ChildScope = node.Scope;
    const bool opensScope = !above || node.Part == TPart::Menu ||
                            (node.Part == TPart::MenuItem && !object.Children.empty()) ||
                            node.Role == TKeyRole::Sheet;
    if (opensScope) {
        node.ChildScope = static_cast<int>(FScopes.size());
        const bool menu = node.Part != TPart::Form && node.Part != TPart::Control;
        FScopes.push_back({index, menu || !above ? -1 : node.Scope, menu});
    }
}

int TKeyCheck::Find(std::string_view name, int owner) {
    if (FNames.empty())
        for (int i = 0; i < static_cast<int>(FNodes.size()); ++i)
            if (FNodes[i].Part != TPart::Skipped && !FNodes[i].Object->Name.empty())
                FNames[AsciiLower(FNodes[i].Object->Name)].push_back(i);
    const auto it = FNames.find(AsciiLower(name));
    if (it == FNames.end())
        return -1;
    for (int found : it->second)
        if (FNodes[found].Owner == owner)
            return found;
    return it->second.front();
}

// A control bound to an action shows the action's caption and visibility where it stores none;
// an action of another module ("dmMain.actSave") is not known here.
const TDfmObject* TKeyCheck::ActionOf(const TNode& node) {
    if (node.Props.Action.empty() || node.Props.Action.find('.') != std::string_view::npos)
        return nullptr;
    const int found = Find(node.Props.Action, node.Owner);
    return found < 0 ? nullptr : FNodes[found].Object;
}

std::string_view TKeyCheck::CaptionOf(const TNode& node) {
    if (node.Props.HasCaption)
        return node.Props.Caption;
    if (const TDfmObject* action = ActionOf(node))
        if (const TDfmProp* caption = action->FindProp("Caption"))
            return caption->Value;
    return {};
}

bool TKeyCheck::ShownByAction(const TNode& node) {
    if (node.Props.HasVisible)
        return true;
    const TDfmObject* action = ActionOf(node);
    return !action || action->GetBool("Visible", true);
}

void TKeyCheck::AddMember(int node, std::string_view caption, bool editLabel) {
    std::string key = AccessKeyOf(caption);
    if (key.empty())
        return;
    // A sheet's key is its tab's, in the scope of its page control, as its node's scope is.
    FMembers.push_back({node, FNodes[node].Scope, std::move(key), caption, editLabel});
}

void TKeyCheck::CollectMembers() {
    for (int i = 0; i < static_cast<int>(FNodes.size()); ++i) {
        const TNode& node = FNodes[i];
        if (node.Part != TPart::Control && node.Part != TPart::MenuItem)
            continue;
        if (!node.Complete || !node.Shown || node.Role == TKeyRole::NoFocus || !ShownByAction(node))
            continue;
        if (node.Role == TKeyRole::Label && !node.Props.ShowAccelChar)
            continue;
        if (node.Role == TKeyRole::ToolButton &&
            (node.Parent < 0 || !FNodes[node.Parent].Props.ShowCaptions))
            continue;
        AddMember(i, CaptionOf(node), false);
        if (node.Props.HasEditLabelCaption)
            AddMember(i, node.Props.EditLabelCaption, true);
    }
}

// Whether outer is inner or a scope above it. Menu levels hold no other level.
bool TKeyCheck::Holds(int outer, int inner) const {
    for (int scope = inner; scope >= 0; scope = FScopes[scope].Parent)
        if (scope == outer)
            return true;
    return false;
}

// Whether the keys of two scopes are shown at once: one holds the other.
bool TKeyCheck::Reaches(int scope, int other) const {
    return Holds(scope, other) || Holds(other, scope);
}

std::string TKeyCheck::MemberName(const TMember& member) const {
    std::string name(FNodes[member.Node].Object->Name);
    if (member.EditLabel)
        name += ".EditLabel";
    return name;
}

// The letters of the member's caption that no other key within its reach takes.
std::string TKeyCheck::FreeLetters(const TMember& member) const {
    std::unordered_set<std::string> taken;
    for (const TMember& other : FMembers)
        if (Reaches(member.Scope, other.Scope))
            taken.insert(other.Key);
    std::string letters;
    for (const std::string& candidate : KeyCandidates(member.Caption)) {
        if (taken.count(candidate))
            continue;
        letters += letters.empty() ? "" : ", ";
        letters += KeyName(candidate);
    }
    return letters.empty() ? "none" : letters;
}

// Each key of the scope's own members, with the members of the scopes above it that share it:
// a clash is reported in the innermost scope that takes part in it.
void TKeyCheck::ReportDuplicateKeys(int scope) {
    std::vector<std::string> keys;
    for (const TMember& member : FMembers)
        if (member.Scope == scope && std::find(keys.begin(), keys.end(), member.Key) == keys.end())
            keys.push_back(member.Key);
    for (const std::string& key : keys) {
        std::vector<const TMember*> clash;
        for (const TMember& member : FMembers)
            if (member.Key == key && Holds(member.Scope, scope))
                clash.push_back(&member);
        if (clash.size() >= 2)
            ReportClash(scope, key, clash);
    }
}

void TKeyCheck::ReportClash(int scope, const std::string& key, std::vector<const TMember*>& clash) {
    std::sort(clash.begin(), clash.end(),
              [](const TMember* a, const TMember* b) { return a->Node < b->Node; });
    std::string names;
    std::string details = "Controls on this key, with the letters of their captions that no "
                          "other control within reach takes:\n";
    std::vector<std::string> identity;
    for (const TMember* member : clash) {
        const std::string name = MemberName(*member);
        names += names.empty() ? "" : ", ";
        names += name;
        identity.push_back(AsciiLower(name));
        details += "  " + name + " \"" + ShownCaption(member->Caption) + "\": free letters " +
                   FreeLetters(*member) + "\n";
    }
    std::sort(identity.begin(), identity.end());
    const std::string shownKey = KeyName(key);
    std::string joined = shownKey;
    for (const std::string& name : identity)
        joined += "|" + name;
    // At the first control of the scope itself, whose key came last into reach.
    const auto own = std::find_if(clash.begin(), clash.end(),
                                  [&](const TMember* member) { return member->Scope == scope; });
    TFinding& finding =
        Add(fsWarning, (*own)->Node, TRule::DuplicateAccessKey, Context(FScopes[scope].Node),
            Format("Access key %s is used %zu times: %s", shownKey.c_str(), clash.size(),
                   names.c_str()),
            joined);
    finding.Details = details + "Give each control a letter of its own.";
}

// Buttons shown at once that claim Enter (Default) or Esc (Cancel): VCL clicks the first it
// finds, so only one may claim it. Buttons on different tab sheets are never shown at once.
void TKeyCheck::ReportButtons(bool TProps::*flag, TRule rule, const char* kind) {
    std::vector<int> buttons;
    for (int i = 0; i < static_cast<int>(FNodes.size()); ++i)
        if (FNodes[i].Part == TPart::Control && FNodes[i].Shown && FNodes[i].Props.*flag)
            buttons.push_back(i);
    for (int scope = 0; scope < static_cast<int>(FScopes.size()); ++scope) {
        if (FScopes[scope].Menu)
            continue;
        std::vector<int> clash;
        bool own = false;
        for (int button : buttons)
            if (Holds(FNodes[button].Scope, scope)) {
                clash.push_back(button);
                own = own || FNodes[button].Scope == scope;
            }
        if (!own || clash.size() < 2)
            continue;
        std::string names;
        std::vector<std::string> identity;
        for (int button : clash) {
            names += names.empty() ? "" : ", ";
            names += FNodes[button].Object->Name;
            identity.push_back(AsciiLower(FNodes[button].Object->Name));
        }
        std::sort(identity.begin(), identity.end());
        std::string joined;
        for (const std::string& name : identity)
            joined += "|" + name;
        const std::string property = rule == TRule::SeveralDefaultButtons ? "Default" : "Cancel";
        TFinding& finding =
            Add(fsError, clash.front(), rule, Context(FScopes[scope].Node),
                Format("%zu %s buttons: %s", clash.size(), kind, names.c_str()), joined);
        finding.Details =
            Format("Each of %s has %s = True, and %s clicks only the first one the "
                   "form finds. Leave %s = True on one of them.",
                   names.c_str(), property.c_str(),
                   rule == TRule::SeveralDefaultButtons ? "Enter" : "Esc", property.c_str());
    }
}

// Why the focus cannot go to target; "" when it can, or when the form does not tell.
std::string TKeyCheck::WhyNoFocus(int target) const {
    const TNode& node = FNodes[target];
    const std::string className(node.Object->ClassName);
    if (!node.Complete)
        return "";
    if (node.Part != TPart::Control)
        return "it is no control";
    if (node.Role == TKeyRole::Label)
        return "it is a label (" + className + ")";
    if (ControlClass(className).Graphic)
        return "a " + className + " has no window to take the focus";
    const bool storesTabStop = node.Props.HasTabStop && node.Props.TabStop;
    if ((node.Role == TKeyRole::NoFocus || node.Role == TKeyRole::Sheet) && !storesTabStop)
        return "a " + className + " cannot take the focus";
    if (!node.Shown)
        return "it is hidden (Visible = False)";
    if (!node.Enabled)
        return "it is disabled (Enabled = False)";
    return "";
}

// A label's key gives the focus to its FocusControl; a disabled label's key does nothing, as
// meant.
void TKeyCheck::ReportLabel(int index) {
    const TNode& node = FNodes[index];
    if (node.Part != TPart::Control || !node.Shown || !node.Enabled || !node.Complete ||
        !node.Props.ShowAccelChar)
        return;
    const std::string key = AccessKeyOf(node.Props.Caption);
    if (key.empty())
        return;
    const std::string name(node.Object->Name);
    const std::string target(node.Props.FocusControl);
    std::string why;
    if (target.empty()) {
        why = "no FocusControl";
    } else if (target.find('.') != std::string::npos) {
        return;
    } else if (const int found = Find(target, node.Owner); found < 0) {
        if (!FComplete)
            return;
        why = "FocusControl " + target + " names no component of the form";
    } else {
        const std::string reason = WhyNoFocus(found);
        if (reason.empty())
            return;
        why = "FocusControl " + target + ": " + reason;
    }
    const std::string shownKey = KeyName(key);
    TFinding& finding = Add(fsWarning, index, TRule::LabelKeyLeadsNowhere, Context(index),
                            Format("Access key %s of %s leads nowhere: %s", shownKey.c_str(),
                                   name.c_str(), why.c_str()),
                            AsciiLower(name) + "|" + why);
    finding.Details = Format("Set FocusControl of %s to the control it names, one that takes the "
                             "focus, or write its caption \"%s\" without \"&\".",
                             name.c_str(), ShownCaption(node.Props.Caption).c_str());
}

// A stored TabStop = True lets a container take the focus after all.
void TKeyCheck::ReportKeyWithoutFocus(int index) {
    const TNode& node = FNodes[index];
    if (node.Part != TPart::Control || !node.Shown || !node.Complete ||
        (node.Props.HasTabStop && node.Props.TabStop))
        return;
    const std::string_view caption = CaptionOf(node);
    const std::string key = AccessKeyOf(caption);
    if (key.empty())
        return;
    const std::string name(node.Object->Name);
    const std::string className(node.Object->ClassName);
    const std::string shownKey = KeyName(key);
    TFinding& finding = Add(fsInfo, index, TRule::AccessKeyWithoutFocus, Context(index),
                            Format("Access key %s of %s does nothing: a %s cannot take the focus",
                                   shownKey.c_str(), name.c_str(), className.c_str()),
                            AsciiLower(name));
    finding.Details = "Write \"&&\" for an ampersand in the caption, or leave the \"&\" out; to "
                      "reach the controls inside by a key, give a label beside them the key and "
                      "a FocusControl.";
}

// The form's nodes follow it up to the next form.
void TKeyCheck::ReportDialogWithoutDefault(int form) {
    if (!FComplete || !SameTextAscii(FNodes[form].Props.BorderStyle, "bsDialog"))
        return;
    int ok = -1;
    for (int i = form + 1; i < static_cast<int>(FNodes.size()) && FNodes[i].Part != TPart::Form;
         ++i) {
        const TNode& node = FNodes[i];
        if (node.Part != TPart::Control || !node.Shown)
            continue;
        if (node.Props.Default)
            return;
        if (ok < 0 && IsOkResult(node.Props.ModalResult))
            ok = i;
    }
    if (ok < 0)
        return;
    const std::string name(FNodes[ok].Object->Name);
    TFinding& finding =
        Add(fsInfo, ok, TRule::DialogWithoutDefaultButton, Context(form),
            Format("Dialog has an OK button (%s) but no default button", name.c_str()), "");
    finding.Details =
        Format("Set Default = True on %s, so that Enter confirms the dialog.", name.c_str());
}

std::string TKeyCheck::Context(int node) const {
    const TDfmObject& object = *FNodes[node].Object;
    std::string context(object.Name);
    context += ": ";
    context += object.ClassName;
    return context;
}

TFinding& TKeyCheck::Add(TFindingSeverity severity, int node, TRule rule, std::string context,
                         std::string message, std::string identity) {
    const TDfmObject& object = *FNodes[node].Object;
    TFinding& finding = FFindings.Add(fcKeys, severity, FFileName, object.Line, std::move(context),
                                      std::move(message));
    finding.Column = object.Column;
    finding.Rule = rule;
    FIdentities.push_back(std::string(RuleCode(rule)) + "|" + identity);
    return finding;
}

// The objects whose ancestor the merge looked up: the top-level object of an inherited form,
// and every frame.
std::vector<const TDfmObject*> ObjectsWithAncestors(const TDfmObject& root) {
    std::vector<const TDfmObject*> found;
    std::vector<const TDfmObject*> pending{&root};
    while (!pending.empty()) {
        const TDfmObject* object = pending.back();
        pending.pop_back();
        const bool topLevel = object->Parent == &root;
        if (object->Kind == dokInline || (topLevel && object->Kind == dokInherited))
            found.push_back(object);
        for (const auto& child : object->Children)
            pending.push_back(child.get());
    }
    return found;
}

// The identities of the findings that the ancestors' own form files give.
std::unordered_set<std::string> AncestorIdentities(const TDfmObject& root,
                                                   TAncestorSource& ancestors) {
    std::unordered_set<std::string> identities;
    for (const TDfmObject* object : ObjectsWithAncestors(root)) {
        const TDfmObject* ancestor = ancestors.AncestorOf(*object);
        if (!ancestor)
            continue;
        TFindingList unused;
        TKeyCheck check({ancestor}, "", unused);
        check.CheckAll();
        identities.insert(check.Identities().begin(), check.Identities().end());
    }
    return identities;
}

std::vector<const TDfmObject*> TopLevelObjects(const TDfmObject& root) {
    std::vector<const TDfmObject*> tops;
    for (const auto& child : root.Children)
        tops.push_back(child.get());
    return tops;
}

} // namespace

void CheckAccessKeys(const TDfmObject& root, const std::string& fileName, TFindingList& findings,
                     TAncestorSource* ancestors) {
    if (!ancestors || !HasInheritedObjects(root)) {
        TKeyCheck check(TopLevelObjects(root), fileName, findings);
        check.CheckAll();
        return;
    }
    const TDfmTree merged = MergeAncestors(root, *ancestors);
    TFindingList own;
    TKeyCheck check(TopLevelObjects(*merged), fileName, own);
    check.CheckAll();
    const std::unordered_set<std::string> inherited = AncestorIdentities(root, *ancestors);
    for (int i = 0; i < own.Count(); ++i) {
        const TFinding& finding = own.Items(i);
        if (!inherited.count(check.Identities()[static_cast<size_t>(i)]))
            findings.Add(finding.Category, finding.Severity, finding.FileName, finding.Line,
                         finding.Context, finding.Message) = finding;
    }
}
