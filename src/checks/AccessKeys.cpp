#include "checks/AccessKeys.h"

#include "checks/AccessKeyText.h"
#include "checks/ControlClasses.h"
#include "checks/KeyRoles.h"
#include "core/TextUtil.h"
#include "dfm/DfmInherit.h"

#include <algorithm>
#include <initializer_list>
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

// The pieces joined, in one allocation: a form of labels gives thousands of findings.
std::string Concat(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string joined;
    joined.reserve(size);
    for (const std::string_view piece : pieces)
        joined += piece;
    return joined;
}

// What the check reads of one object, in one pass over its properties; the first property of a
// name counts, as with FindProp. The texts are kept apart from the flags, for the few objects
// that store any: a form has tens of thousands of objects, and the check walks them often.
struct TTexts {
    std::string_view Caption;
    std::string_view EditLabelCaption;
    std::string_view FocusControl;
    std::string_view Action;
    std::string_view ModalResult;
    std::string_view BorderStyle;
    bool HasCaption = false;
    bool HasEditLabelCaption = false;
    bool Any = false;
};

struct TFlags {
    bool HasVisible : 1 = false;
    bool Visible : 1 = true;
    bool Enabled : 1 = true;
    bool HasTabStop : 1 = false;
    bool TabStop : 1 = true;
    bool TabVisible : 1 = true;
    bool ShowAccelChar : 1 = true;
    bool ShowCaptions : 1 = false;
    bool Default : 1 = false;
    bool Cancel : 1 = false;
};

void ReadText(std::string_view& target, const TDfmProp& prop, TTexts& texts) {
    target = prop.Value;
    texts.Any = true;
}

void ReadProp(const TDfmProp& prop, TTexts& texts, TFlags& flags) {
    const std::string_view name = prop.Name;
    switch (name.size()) {
    case 6:
        if (Is(name, "Action") && texts.Action.empty())
            ReadText(texts.Action, prop, texts);
        else if (Is(name, "Cancel"))
            flags.Cancel = prop.AsBool();
        break;
    case 7:
        if (!texts.HasCaption && Is(name, "Caption")) {
            texts.HasCaption = true;
            ReadText(texts.Caption, prop, texts);
        } else if (!flags.HasVisible && Is(name, "Visible")) {
            flags.HasVisible = true;
            flags.Visible = prop.AsBool();
        } else if (Is(name, "Enabled")) {
            flags.Enabled = prop.AsBool();
        } else if (!flags.HasTabStop && Is(name, "TabStop")) {
            flags.HasTabStop = true;
            flags.TabStop = prop.AsBool();
        } else if (Is(name, "Default")) {
            flags.Default = prop.AsBool();
        }
        break;
    case 10:
        if (Is(name, "TabVisible"))
            flags.TabVisible = prop.AsBool();
        break;
    case 11:
        if (Is(name, "ModalResult"))
            ReadText(texts.ModalResult, prop, texts);
        else if (Is(name, "BorderStyle"))
            ReadText(texts.BorderStyle, prop, texts);
        break;
    case 12:
        if (Is(name, "FocusControl"))
            ReadText(texts.FocusControl, prop, texts);
        else if (Is(name, "ShowCaptions"))
            flags.ShowCaptions = prop.AsBool();
        break;
    case 13:
        if (Is(name, "ShowAccelChar"))
            flags.ShowAccelChar = prop.AsBool();
        break;
    case 17:
        if (!texts.HasEditLabelCaption && Is(name, "EditLabel.Caption")) {
            texts.HasEditLabelCaption = true;
            ReadText(texts.EditLabelCaption, prop, texts);
        }
        break;
    default:
        break;
    }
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
    TFlags Props;
    int Texts = -1;      // in the check's texts; -1 when it stores none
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
    char32_t Key = 0;
    std::string_view Caption;
    bool EditLabel = false;
};

// A form's first shown OK button, and whether it shows a default button.
struct TFormButtons {
    int Form = 0;
    int FirstOk = -1;
    bool HasDefault = false;
};

// Something shown in a scope (a key, a default button): where, at which node, and which item
// of the caller's list.
struct TPlaced {
    int Scope = 0;
    int Node = 0;
    int Item = 0;
};

// The items shown together in one scope: its own and those of the scopes above it, in file
// order.
struct TReach {
    int Scope = 0;
    int FirstOwn = 0; // the node of the scope's own first item
    std::vector<int> Items;
};

using TKeySet = std::vector<char32_t>; // sorted, each key once

void Normalize(TKeySet& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

bool IsComplete(const TDfmObject& object) {
    return object.Kind == dokObject || object.Resolved;
}

// ModalResult as the IDE writes it (a number) or as written by hand.
bool IsOkResult(std::string_view value) {
    return value == "1" || SameTextAscii(value, "mrOk");
}

constexpr size_t MaxCachedNodes = 1 << 16;

std::vector<TNode>& NodeCache() {
    thread_local std::vector<TNode> cache;
    return cache;
}

class TKeyCheck {
public:
    // tops: the forms (top-level objects) to check. keepIdentities: whether Identities is
    // wanted.
    TKeyCheck(const std::vector<const TDfmObject*>& tops, const std::string& fileName,
              TFindingList& findings, bool keepIdentities)
        : FFileName(fileName), FFindings(findings), FKeepIdentities(keepIdentities) {
        FNodes.swap(NodeCache());
        FNodes.clear();
        Flatten(tops);
    }

    // The node list of a form of ordinary size is kept for the next form of this thread.
    ~TKeyCheck() {
        if (FNodes.capacity() <= MaxCachedNodes)
            FNodes.swap(NodeCache());
    }

    TKeyCheck(const TKeyCheck&) = delete;
    TKeyCheck& operator=(const TKeyCheck&) = delete;

    void CheckAll() {
        Survey();
        ReportDuplicateKeys();
        ReportButtons(FDefaults, false);
        ReportButtons(FCancels, true);
        for (const int node : FLabelsAndPanels) {
            if (FNodes[node].Role == TKeyRole::Label)
                ReportLabel(node);
            else
                ReportKeyWithoutFocus(node);
        }
        for (const TFormButtons& form : FForms)
            ReportDialogWithoutDefault(form);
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
    void Survey();
    void SurveyControl(int index);
    void AddMember(int node, std::string_view caption, bool editLabel);
    std::vector<TReach> ReachesOf(std::vector<TPlaced> placed) const;
    void ReportDuplicateKeys();
    void ReportClash(const TReach& clash);
    std::string ClashIdentity(const TReach& clash, const std::string& shownKey) const;
    void ReportButtons(const std::vector<int>& buttons, bool cancel);
    void ReportButtonClash(const TReach& clash, bool cancel);
    const TTexts& TextsOf(const TNode& node) const {
        static const TTexts none;
        return node.Texts < 0 ? none : FTexts[static_cast<size_t>(node.Texts)];
    }
    void ReportLabel(int index);
    std::string WhyNoFocus(int target) const;
    void ReportKeyWithoutFocus(int index);
    void ReportDialogWithoutDefault(const TFormButtons& form);
    std::string MemberName(const TMember& member) const;
    void GatherKeys();
    TKeySet TakenKeys(int scope);
    std::string FreeLetters(const TMember& member);
    std::string Context(int node) const;
    // identity: what gives the finding's identity, asked only where identities are kept.
    template <typename TIdentity>
    TFinding& Add(TFindingSeverity severity, int node, TRule rule, std::string context,
                  std::string message, TIdentity identity);

    const std::string& FFileName;
    TFindingList& FFindings;
    const bool FKeepIdentities;
    std::vector<TNode> FNodes;
    std::vector<TTexts> FTexts;
    std::vector<TScope> FScopes;
    std::vector<TMember> FMembers;
    // What the survey found for the other rules, in file order.
    std::vector<int> FDefaults;
    std::vector<int> FCancels;
    std::vector<int> FLabelsAndPanels;
    std::vector<TFormButtons> FForms;
    bool FComplete = true;
    // Lower-case names to nodes, made when a FocusControl or an Action is first looked up.
    std::unordered_map<std::string, std::vector<int>> FNames;
    std::vector<std::string> FIdentities;
    // By scope, gathered when free letters are first asked for: the keys of the scope itself,
    // and of it and every scope below it.
    std::vector<TKeySet> FOwnKeys;
    std::vector<TKeySet> FKeysBelow;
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
    TTexts texts;
    for (const TDfmProp& prop : object.Props)
        ReadProp(prop, texts, node.Props);
    if (texts.Any) {
        node.Texts = static_cast<int>(FTexts.size());
        FTexts.push_back(texts);
    }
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
    const std::string_view name = TextsOf(node).Action;
    if (name.empty() || name.find('.') != std::string_view::npos)
        return nullptr;
    const int found = Find(name, node.Owner);
    return found < 0 ? nullptr : FNodes[found].Object;
}

std::string_view TKeyCheck::CaptionOf(const TNode& node) {
    if (TextsOf(node).HasCaption)
        return TextsOf(node).Caption;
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
    const char32_t key = AccessKeyOf(caption);
    if (key == 0)
        return;
    // A sheet's key is its tab's, in the scope of its page control, as its node's scope is.
    FMembers.push_back({node, FNodes[node].Scope, key, caption, editLabel});
}

// One pass over the nodes: the shown keys, and the candidates of the other rules.
void TKeyCheck::Survey() {
    for (int i = 0; i < static_cast<int>(FNodes.size()); ++i) {
        const TNode& node = FNodes[i];
        if (node.Part == TPart::Form)
            FForms.push_back({i});
        if (node.Part != TPart::Control && node.Part != TPart::MenuItem)
            continue;
        if (node.Part == TPart::Control)
            SurveyControl(i);
        if (!node.Complete || !node.Shown || node.Role == TKeyRole::NoFocus || !ShownByAction(node))
            continue;
        if (node.Role == TKeyRole::Label && !node.Props.ShowAccelChar)
            continue;
        if (node.Role == TKeyRole::ToolButton &&
            (node.Parent < 0 || !FNodes[node.Parent].Props.ShowCaptions))
            continue;
        AddMember(i, CaptionOf(node), false);
        if (TextsOf(node).HasEditLabelCaption)
            AddMember(i, TextsOf(node).EditLabelCaption, true);
    }
}

void TKeyCheck::SurveyControl(int index) {
    const TNode& node = FNodes[index];
    if (node.Role == TKeyRole::Label || node.Role == TKeyRole::NoFocus)
        FLabelsAndPanels.push_back(index);
    if (!node.Shown || FForms.empty())
        return;
    TFormButtons& form = FForms.back();
    if (node.Props.Default) {
        FDefaults.push_back(index);
        form.HasDefault = true;
    }
    if (node.Props.Cancel)
        FCancels.push_back(index);
    if (form.FirstOk < 0 && node.Texts >= 0 && IsOkResult(TextsOf(node).ModalResult))
        form.FirstOk = index;
}

std::string TKeyCheck::MemberName(const TMember& member) const {
    std::string name(FNodes[member.Node].Object->Name);
    if (member.EditLabel)
        name += ".EditLabel";
    return name;
}

// The keys of each scope, and of each scope with every scope below it, gathered bottom-up
// once: a scope's children come after it.
void TKeyCheck::GatherKeys() {
    FOwnKeys.assign(FScopes.size(), {});
    for (const TMember& member : FMembers)
        FOwnKeys[static_cast<size_t>(member.Scope)].push_back(member.Key);
    for (TKeySet& keys : FOwnKeys)
        Normalize(keys);
    FKeysBelow = FOwnKeys;
    for (size_t scope = FScopes.size(); scope-- > 0;) {
        TKeySet& keys = FKeysBelow[scope];
        Normalize(keys);
        if (const int parent = FScopes[scope].Parent; parent >= 0) {
            TKeySet& above = FKeysBelow[static_cast<size_t>(parent)];
            above.insert(above.end(), keys.begin(), keys.end());
        }
    }
}

// The keys shown with a scope's: those of the scope and the scopes below it, and of the
// scopes above it; found without visiting the form's other keys, so that a form of many tab
// sheets costs no more than its depth per sheet.
TKeySet TKeyCheck::TakenKeys(int scope) {
    if (FKeysBelow.empty())
        GatherKeys();
    TKeySet taken = FKeysBelow[static_cast<size_t>(scope)];
    for (int above = FScopes[scope].Parent; above >= 0; above = FScopes[above].Parent) {
        const TKeySet& own = FOwnKeys[static_cast<size_t>(above)];
        taken.insert(taken.end(), own.begin(), own.end());
    }
    Normalize(taken);
    return taken;
}

// The letters of the member's caption that no other key within its reach takes.
std::string TKeyCheck::FreeLetters(const TMember& member) {
    const TKeySet taken = TakenKeys(member.Scope);
    std::string letters;
    for (const char32_t candidate : KeyCandidates(member.Caption)) {
        if (std::binary_search(taken.begin(), taken.end(), candidate))
            continue;
        letters += letters.empty() ? "" : ", ";
        letters += KeyName(candidate);
    }
    return letters.empty() ? "none" : letters;
}

// Members on one key clash in each scope that holds one of them, with the members of the
// scopes above it: a clash is reported in the innermost scope that takes part in it. Clashes
// are reported scope by scope, each scope's in the order of their first own member.
// For each scope with items of its own, those items with the items of the scopes above it:
// found by walking up from each scope, never by testing every pair of scopes, so that a form of
// many tab sheets costs no more than its depth per sheet. In the order of the scopes, then of
// their first own items.
std::vector<TReach> TKeyCheck::ReachesOf(std::vector<TPlaced> placed) const {
    const auto byScope = [](const TPlaced& a, const TPlaced& b) {
        return std::tie(a.Scope, a.Node) < std::tie(b.Scope, b.Node);
    };
    std::sort(placed.begin(), placed.end(), byScope);
    const auto inScope = [&](int scope) {
        return std::equal_range(
            placed.begin(), placed.end(), TPlaced{scope, 0, 0},
            [](const TPlaced& a, const TPlaced& b) { return a.Scope < b.Scope; });
    };
    std::vector<TReach> reaches;
    for (auto own = placed.begin(); own != placed.end();) {
        const int scope = own->Scope;
        const auto ownEnd = inScope(scope).second;
        std::vector<TPlaced> shown(own, ownEnd);
        for (int above = FScopes[scope].Parent; above >= 0; above = FScopes[above].Parent) {
            const auto [from, to] = inScope(above);
            shown.insert(shown.end(), from, to);
        }
        if (shown.size() >= 2) {
            std::sort(shown.begin(), shown.end(),
                      [](const TPlaced& a, const TPlaced& b) { return a.Node < b.Node; });
            TReach& reach = reaches.emplace_back(TReach{scope, own->Node, {}});
            for (const TPlaced& item : shown)
                reach.Items.push_back(item.Item);
        }
        own = ownEnd;
    }
    return reaches;
}

// Members on one key clash in each scope that shows one of them, with the members of the
// scopes above it: a clash is reported in the innermost scope that takes part in it. Clashes
// are reported scope by scope, each scope's in the order of their first own member.
void TKeyCheck::ReportDuplicateKeys() {
    std::vector<int> byKey(FMembers.size());
    for (size_t i = 0; i < byKey.size(); ++i)
        byKey[i] = static_cast<int>(i);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) {
        return std::tie(FMembers[a].Key, a) < std::tie(FMembers[b].Key, b);
    });
    std::vector<TReach> clashes;
    for (auto run = byKey.begin(); run != byKey.end();) {
        const char32_t key = FMembers[*run].Key;
        const auto runEnd =
            std::find_if(run, byKey.end(), [&](int member) { return FMembers[member].Key != key; });
        if (runEnd - run >= 2) {
            std::vector<TPlaced> placed;
            for (auto member = run; member != runEnd; ++member)
                placed.push_back({FMembers[*member].Scope, FMembers[*member].Node, *member});
            for (TReach& clash : ReachesOf(std::move(placed)))
                clashes.push_back(std::move(clash));
        }
        run = runEnd;
    }
    std::sort(clashes.begin(), clashes.end(), [](const TReach& a, const TReach& b) {
        return std::tie(a.Scope, a.FirstOwn) < std::tie(b.Scope, b.FirstOwn);
    });
    for (const TReach& clash : clashes)
        ReportClash(clash);
}

// A clash of a whole form of labels on one letter would make a message nobody reads: the
// message names the first few, the details a few more.
constexpr size_t NamedInMessage = 10;
constexpr size_t ListedInDetails = 20;

std::string MoreText(size_t count, const char* what) {
    return "and " + std::to_string(count) + " more " + what;
}

void TKeyCheck::ReportClash(const TReach& clash) {
    const size_t count = clash.Items.size();
    std::string names;
    std::string details = "Controls on this key, with the letters of their captions that no "
                          "other control within reach takes:\n";
    for (size_t i = 0; i < std::min(count, ListedInDetails); ++i) {
        const TMember& member = FMembers[static_cast<size_t>(clash.Items[i])];
        const std::string name = MemberName(member);
        if (i < NamedInMessage) {
            names += names.empty() ? "" : ", ";
            names += name;
        }
        details += "  " + name + " \"" + ShownCaption(member.Caption) + "\": free letters " +
                   FreeLetters(member) + "\n";
    }
    if (count > NamedInMessage)
        names += " " + MoreText(count - NamedInMessage, "controls");
    if (count > ListedInDetails)
        details += "  " + MoreText(count - ListedInDetails, "controls") + "\n";
    const std::string shownKey = KeyName(FMembers[static_cast<size_t>(clash.Items.front())].Key);
    // At the first control of the scope itself, whose key came last into reach.
    TFinding& finding = Add(
        fsWarning, clash.FirstOwn, TRule::DuplicateAccessKey, Context(FScopes[clash.Scope].Node),
        "Access key " + shownKey + " is used " + std::to_string(count) + " times: " + names,
        [&] { return ClashIdentity(clash, shownKey); });
    finding.Details = details + "Give each control a letter of its own.";
    if (FScopes[clash.Scope].Menu)
        finding.Details += " Where the menu leaves AutoHotkeys at maAutomatic (the default since "
                           "C++Builder 5), VCL moves all but one of them to a free letter at run "
                           "time, one that nobody chose.";
}

// The key and the names of every member, whatever their order.
std::string TKeyCheck::ClashIdentity(const TReach& clash, const std::string& shownKey) const {
    std::vector<std::string> names;
    for (const int member : clash.Items)
        names.push_back(AsciiLower(MemberName(FMembers[static_cast<size_t>(member)])));
    std::sort(names.begin(), names.end());
    std::string identity = shownKey;
    for (const std::string& name : names)
        identity += "|" + name;
    return identity;
}

// Buttons shown at once that claim Enter (Default) or Esc (Cancel): VCL clicks the first it
// finds, so only one may claim it. Buttons on different tab sheets are never shown at once.
void TKeyCheck::ReportButtons(const std::vector<int>& buttons, bool cancel) {
    if (buttons.size() < 2)
        return;
    std::vector<TPlaced> placed;
    for (const int button : buttons)
        placed.push_back({FNodes[button].Scope, button, button});
    for (const TReach& clash : ReachesOf(std::move(placed)))
        ReportButtonClash(clash, cancel);
}

void TKeyCheck::ReportButtonClash(const TReach& clash, bool cancel) {
    std::string names;
    std::vector<std::string> identity;
    for (const int button : clash.Items) {
        names += names.empty() ? "" : ", ";
        names += FNodes[button].Object->Name;
        identity.push_back(AsciiLower(FNodes[button].Object->Name));
    }
    std::sort(identity.begin(), identity.end());
    std::string joined;
    for (const std::string& name : identity)
        joined += "|" + name;
    const char* property = cancel ? "Cancel" : "Default";
    TFinding& finding = Add(fsError, clash.Items.front(),
                            cancel ? TRule::SeveralCancelButtons : TRule::SeveralDefaultButtons,
                            Context(FScopes[clash.Scope].Node),
                            Format("%zu %s buttons: %s", clash.Items.size(),
                                   cancel ? "cancel" : "default", names.c_str()),
                            [&] { return joined; });
    finding.Details = Format("Each of %s has %s = True, and %s clicks only the first one the "
                             "form finds. Leave %s = True on one of them.",
                             names.c_str(), property, cancel ? "Esc" : "Enter", property);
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
    const TTexts& texts = TextsOf(node);
    const char32_t key = AccessKeyOf(texts.Caption);
    if (key == 0)
        return;
    const std::string_view name = node.Object->Name;
    const std::string_view target = texts.FocusControl;
    std::string why;
    if (target.empty()) {
        why = "no FocusControl";
    } else if (target.find('.') != std::string_view::npos) {
        return;
    } else if (const int found = Find(target, node.Owner); found < 0) {
        if (!FComplete)
            return;
        why = Concat({"FocusControl ", target, " names no component of the form"});
    } else {
        const std::string reason = WhyNoFocus(found);
        if (reason.empty())
            return;
        why = Concat({"FocusControl ", target, ": ", reason});
    }
    TFinding& finding =
        Add(fsWarning, index, TRule::LabelKeyLeadsNowhere, Context(index),
            Concat({"Access key ", KeyName(key), " of ", name, " leads nowhere: ", why}),
            [&] { return AsciiLower(name) + "|" + why; });
    finding.Details = Concat({"Set FocusControl of ", name,
                              " to the control it names, one that takes the focus, or write its "
                              "caption \"",
                              ShownCaption(texts.Caption), "\" without \"&\"."});
}

// A stored TabStop = True lets a container take the focus after all.
void TKeyCheck::ReportKeyWithoutFocus(int index) {
    const TNode& node = FNodes[index];
    if (node.Part != TPart::Control || !node.Shown || !node.Complete ||
        (node.Props.HasTabStop && node.Props.TabStop))
        return;
    const std::string_view caption = CaptionOf(node);
    const char32_t key = AccessKeyOf(caption);
    if (key == 0)
        return;
    const std::string name(node.Object->Name);
    const std::string className(node.Object->ClassName);
    const std::string shownKey = KeyName(key);
    TFinding& finding = Add(fsInfo, index, TRule::AccessKeyWithoutFocus, Context(index),
                            Format("Access key %s of %s does nothing: a %s cannot take the focus",
                                   shownKey.c_str(), name.c_str(), className.c_str()),
                            [&] { return AsciiLower(name); });
    finding.Details = "Write \"&&\" for an ampersand in the caption, or leave the \"&\" out; to "
                      "reach the controls inside by a key, give a label beside them the key and "
                      "a FocusControl.";
}

void TKeyCheck::ReportDialogWithoutDefault(const TFormButtons& form) {
    if (!FComplete || form.HasDefault || form.FirstOk < 0 ||
        !SameTextAscii(TextsOf(FNodes[form.Form]).BorderStyle, "bsDialog"))
        return;
    const std::string name(FNodes[form.FirstOk].Object->Name);
    TFinding& finding =
        Add(fsInfo, form.FirstOk, TRule::DialogWithoutDefaultButton, Context(form.Form),
            Format("Dialog has an OK button (%s) but no default button", name.c_str()),
            [] { return std::string(); });
    finding.Details =
        Format("Set Default = True on %s, so that Enter confirms the dialog.", name.c_str());
}

std::string TKeyCheck::Context(int node) const {
    const TDfmObject& object = *FNodes[node].Object;
    return Concat({object.Name, ": ", object.ClassName});
}

template <typename TIdentity>
TFinding& TKeyCheck::Add(TFindingSeverity severity, int node, TRule rule, std::string context,
                         std::string message, TIdentity identity) {
    const TDfmObject& object = *FNodes[node].Object;
    TFinding& finding = FFindings.Add(fcKeys, severity, FFileName, object.Line, std::move(context),
                                      std::move(message));
    finding.Column = object.Column;
    finding.Rule = rule;
    if (FKeepIdentities)
        FIdentities.push_back(std::string(RuleCode(rule)) + "|" + identity());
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
        const std::string noFile;
        TKeyCheck check({ancestor}, noFile, unused, true);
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
        TKeyCheck check(TopLevelObjects(root), fileName, findings, false);
        check.CheckAll();
        return;
    }
    const TDfmTree merged = MergeAncestors(root, *ancestors);
    TFindingList own;
    TKeyCheck check(TopLevelObjects(*merged), fileName, own, true);
    check.CheckAll();
    const std::unordered_set<std::string> inherited = AncestorIdentities(root, *ancestors);
    for (int i = 0; i < own.Count(); ++i) {
        const TFinding& finding = own.Items(i);
        if (!inherited.count(check.Identities()[static_cast<size_t>(i)]))
            findings.Add(finding.Category, finding.Severity, finding.FileName, finding.Line,
                         finding.Context, finding.Message) = finding;
    }
}
