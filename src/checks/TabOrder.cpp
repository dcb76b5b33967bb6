#include "checks/TabOrder.h"

#include "checks/ControlClasses.h"
#include "core/TextUtil.h"
#include "dfm/DfmInherit.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// What the check reads of each object, once, in a flat pre-order array of the checked tree.

struct TNode {
    const TDfmObject* Object = nullptr;
    uint64_t NameKey = 0; // hash of its name and the form or frame that owns it; 0: no name
    int Parent = -1;
    int End = 0; // one past the last object of its subtree
    int TabOrder = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool HasTabOrder : 1 = false;
    bool HasLeft : 1 = false;
    bool HasTop : 1 = false;
    bool HasSize : 1 = false;
    bool Visible : 1 = true;
    bool HasTabStop : 1 = false;
    bool TabStop : 1 = true;
    bool HasCaption : 1 = false; // a Caption is stored
    bool Caption : 1 = false;    // ... and it is not empty
    bool EditLabel : 1 = false;  // EditLabel.* properties are stored
    bool ChildTakesPart : 1 = false;
    bool TakesPart : 1 = false;
    bool Radio : 1 = false;
    bool Stale : 1 = false;     // its name was used before in its form
    bool Inherited : 1 = false; // it or an object above it comes from an ancestor form
    // Copied from the object, so that a container's check need not visit its children's objects.
    bool CollectionItem : 1 = false;
    bool FromAncestor : 1 = false;
    bool Complete : 1 = true; // an object, or an inherited one whose ancestor is merged in
};

// name equals key, a word of ASCII letters of the same length, ignoring letter case.
bool Is(std::string_view name, std::string_view key) {
    for (size_t i = 0; i < key.size(); ++i)
        if ((name[i] | 0x20) != (key[i] | 0x20))
            return false;
    return true;
}

void AppendInt(std::string& out, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// One pass over the properties; the first property of a name counts, as with FindProp.
void ReadProps(TNode& node) {
    bool seenWidth = false;
    bool seenHeight = false;
    bool seenVisible = false;
    for (const TDfmProp& prop : node.Object->Props) {
        const std::string_view name = prop.Name;
        switch (name.size()) {
        case 3:
            if (!node.HasTop && Is(name, "Top")) {
                node.HasTop = true;
                node.Top = prop.AsInt(0);
            }
            break;
        case 4:
            if (!node.HasLeft && Is(name, "Left")) {
                node.HasLeft = true;
                node.Left = prop.AsInt(0);
            }
            break;
        case 5:
            if (!seenWidth && Is(name, "Width")) {
                seenWidth = true;
                node.Width = prop.AsInt(0);
            }
            break;
        case 6:
            if (!seenHeight && Is(name, "Height")) {
                seenHeight = true;
                node.Height = prop.AsInt(0);
            }
            break;
        case 7:
            if (!node.HasTabStop && Is(name, "TabStop")) {
                node.HasTabStop = true;
                node.TabStop = prop.AsBool();
            } else if (!seenVisible && Is(name, "Visible")) {
                seenVisible = true;
                node.Visible = prop.AsBool();
            } else if (!node.HasCaption && Is(name, "Caption")) {
                node.HasCaption = true;
                node.Caption = !prop.Value.empty();
            }
            break;
        case 8:
            if (!node.HasTabOrder && Is(name, "TabOrder")) {
                node.HasTabOrder = true;
                node.TabOrder = prop.AsInt(0);
            }
            break;
        default:
            if (name.size() > 10 && name[9] == '.' && Is(name, "EditLabel"))
                node.EditLabel = true;
            break;
        }
    }
    node.HasSize = seenWidth || seenHeight;
}

bool IsComplete(const TDfmObject& object) {
    return object.Kind == dokObject || object.Resolved;
}

// The default of TabStop where none is stored, and radio buttons, which take part whatever
// their TabStop (VCL sets it from Checked at run time).
bool TakesPartItself(TNode& node) {
    const TDfmObject& object = *node.Object;
    if (!node.HasTabOrder || object.IsCollectionItem)
        return false;
    const TControlClass controlClass = ControlClass(object.ClassName);
    node.Radio = controlClass.RadioButton;
    if (node.Radio)
        return true;
    if (node.HasTabStop)
        return node.TabStop;
    // A frame takes no focus itself; one whose form file is unknown is assumed to hold controls.
    if (object.Kind == dokInline)
        return !object.Resolved;
    return controlClass.TabStop;
}

// ---------------------------------------------------------------------------------------------
// Names

// Letter case folded; names of equal hash are compared in full, so it need not see every byte:
// the length and the first and last eight bytes.
uint64_t NameHash(std::string_view name, int scope) {
    auto load = [&](size_t pos, size_t count) {
        uint64_t word = 0;
        std::memcpy(&word, name.data() + pos, count);
        return word | 0x2020202020202020ULL;
    };
    const size_t size = name.size();
    const uint64_t head = load(0, std::min<size_t>(size, 8));
    const uint64_t tail =
        size > 8 ? load(size - std::min<size_t>(size - 8, 8), std::min<size_t>(size - 8, 8)) : 0;
    uint64_t hash = (head * 0x9E3779B97F4A7C15ULL) ^ (tail + 0x632BE59BD9B4E019ULL) ^
                    (static_cast<uint64_t>(size) << 56) ^ static_cast<uint64_t>(scope);
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ULL;
    hash ^= hash >> 32;
    return hash;
}

// The lines of a name used more than once in one form or frame.
struct TNameUse {
    std::string_view Name;
    int Scope = 0;
    std::vector<int64_t> Lines;
    // Where the name is used the second time: the finding's place.
    const TDfmObject* Repeat = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Tab stops of one container

// One control, or a run of radio buttons: node indices in TabOrder order.
struct TStop {
    const int* First = nullptr;
    const int* Last = nullptr;
    TBox Box;

    const int* begin() const { return First; }
    const int* end() const { return Last; }
    int Front() const { return *First; }
    int Back() const { return *(Last - 1); }
    size_t Size() const { return static_cast<size_t>(Last - First); }
};

constexpr size_t MaxCachedNodes = 1 << 18;

std::vector<TNode>& NodeCache() {
    thread_local std::vector<TNode> cache;
    return cache;
}

class TFormCheck {
public:
    TFormCheck(const TDfmObject& top, const std::string& fileName, const TTabOrderOptions& options,
               TFindingList& findings)
        : FFileName(fileName), FOptions(options), FFindings(findings) {
        FNodes.swap(NodeCache());
        FNodes.clear();
        Flatten(top);
    }

    // The node list of a form of ordinary size is kept for the next form of this thread.
    ~TFormCheck() {
        if (FNodes.capacity() <= MaxCachedNodes)
            FNodes.swap(NodeCache());
    }

    TFormCheck(const TFormCheck&) = delete;
    TFormCheck& operator=(const TFormCheck&) = delete;

    void CheckNames() {
        const std::vector<TNameUse> uses = MarkStaleNames();
        std::vector<const TNameUse*> reported;
        for (const TNameUse& use : uses)
            reported.push_back(&use);
        std::stable_sort(
            reported.begin(), reported.end(),
            [](const TNameUse* a, const TNameUse* b) { return a->Lines[1] < b->Lines[1]; });
        for (const TNameUse* use : reported)
            AddAt(fsError, *use->Repeat, Context(use->Scope), NameMessage(*use)).Rule =
                TRule::DuplicateComponentName;
    }

    void CheckAll() {
        for (int i = 0; i < static_cast<int>(FNodes.size()); ++i)
            if (FNodes[i].End > i + 1 && !FNodes[i].Stale)
                CheckContainer(i);
    }

    void CheckContainer(int container);
    std::vector<TNameUse> MarkStaleNames();

private:
    void Flatten(const TDfmObject& top);
    std::string Context(int index) const;
    int FirstScope(int index) const;
    static std::string NameMessage(const TNameUse& use);

    bool Complete(int container) const;
    bool EveryWindowedChildStoresTabOrder(int container) const;
    void ReportDuplicates(const std::vector<int>& items, int container);
    bool HasGap(const std::vector<int>& items) const;
    void ReportGap(const std::vector<int>& items, int container);
    void ReportVisualOrder(const std::vector<int>& items, int container);
    void Stops(const std::vector<int>& items, std::vector<int>& participants,
               std::vector<TStop>& stops) const;
    void Obstacles(int container, std::vector<TBox>& obstacles) const;
    std::string StopName(const TStop& stop) const;
    const TDfmObject& StopObject(const TStop& stop) const;
    // A finding at the header of object.
    TFinding& AddAt(TFindingSeverity severity, const TDfmObject& object, std::string context,
                    std::string message);
    int ActiveStop(int container, const std::vector<TStop>& stops) const;
    std::string Details(const std::vector<TStop>& current, const std::vector<int>& expected) const;

    template <typename TVisit> void ForEachChild(int parent, TVisit visit) const {
        for (int child = parent + 1; child < FNodes[parent].End; child = FNodes[child].End)
            visit(child);
    }

    const std::string& FFileName;
    const TTabOrderOptions& FOptions;
    TFindingList& FFindings;
    std::vector<TNode> FNodes;
    // Lists of the container being checked, reused from container to container.
    std::vector<int> FItems;
    std::vector<int> FParticipants;
    std::vector<TBox> FBoxes;
    TLayoutInput FInput;
    std::vector<int> FRank;
    std::vector<TStop> FStops;
    std::vector<int> FExpected;
};

// One pass in file order reads what each object says of itself; one pass backwards (every
// child comes after its parent) ends the subtrees and lets containers take part through their
// children.
void TFormCheck::Flatten(const TDfmObject& top) {
    bool outerInherited = false;
    for (const TDfmObject* above = top.Parent; above; above = above->Parent)
        outerInherited = outerInherited || above->Kind != dokObject;
    // Room for every object at once: growing step by step would ask the allocator for ever
    // larger blocks, which costs more than counting.
    size_t count = 0;
    std::vector<const TDfmObject*> walk{&top};
    while (!walk.empty()) {
        const TDfmObject* object = walk.back();
        walk.pop_back();
        ++count;
        for (const auto& child : object->Children)
            walk.push_back(child.get());
    }
    FNodes.reserve(count);
    std::vector<int> scopeOfChildren;
    scopeOfChildren.reserve(count);
    std::vector<std::pair<const TDfmObject*, int>> pending{{&top, -1}};
    while (!pending.empty()) {
        const auto [object, parent] = pending.back();
        pending.pop_back();
        const int index = static_cast<int>(FNodes.size());
        TNode& node = FNodes.emplace_back();
        node.Object = object;
        node.Parent = parent;
        node.Inherited =
            (parent >= 0 ? FNodes[parent].Inherited : outerInherited) || object->Kind != dokObject;
        node.CollectionItem = object->IsCollectionItem;
        node.FromAncestor = object->FromAncestor;
        node.Complete = IsComplete(*object);
        // Collection items are no controls: what they store plays no part.
        if (!object->IsCollectionItem) {
            ReadProps(node);
            node.TakesPart = node.Visible && TakesPartItself(node);
        }
        // A name belongs to the form (a top-level object) or the frame (an inline object) that
        // owns the component; objects copied from an ancestor are not written in this file.
        const bool owner =
            parent < 0 || !object->Parent || !object->Parent->Parent || object->Kind == dokInline;
        scopeOfChildren.push_back(owner ? index : scopeOfChildren[parent]);
        if (parent >= 0 && !object->Name.empty() && !object->IsCollectionItem &&
            !object->FromAncestor)
            node.NameKey = NameHash(object->Name, scopeOfChildren[parent]) | 1;
        for (auto child = object->Children.rbegin(); child != object->Children.rend(); ++child)
            pending.emplace_back(child->get(), index);
    }
    for (int i = static_cast<int>(FNodes.size()) - 1; i >= 0; --i) {
        TNode& node = FNodes[i];
        node.End = std::max(node.End, i + 1);
        if (!node.TakesPart && node.ChildTakesPart && node.Visible && !node.CollectionItem)
            node.TakesPart = true;
        if (node.Parent >= 0) {
            TNode& parent = FNodes[node.Parent];
            parent.End = std::max(parent.End, node.End);
            if (node.TakesPart)
                parent.ChildTakesPart = true;
        }
    }
}

// Equal keys are compared by name, so that a collision of hashes never joins two names.
std::vector<TNameUse> TFormCheck::MarkStaleNames() {
    size_t capacity = 16;
    while (capacity < 2 * FNodes.size())
        capacity *= 2;
    // Open addressing: the first node of each (scope, name); -1 for a free slot.
    std::vector<int> table(capacity, -1);
    std::vector<std::pair<int, int>> repeats; // (first node, later node)
    for (int i = 0; i < static_cast<int>(FNodes.size()); ++i) {
        // Everything inside a stale copy goes with it, reported once by the copy's own name.
        const int parent = FNodes[i].Parent;
        if (parent >= 0 && FNodes[parent].Stale) {
            FNodes[i].Stale = true;
            continue;
        }
        const uint64_t key = FNodes[i].NameKey;
        if (key == 0)
            continue;
        for (size_t slot = (key >> 1) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
            const int first = table[slot];
            if (first < 0) {
                table[slot] = i;
                break;
            }
            if (FNodes[first].NameKey == key &&
                SameTextAscii(FNodes[first].Object->Name, FNodes[i].Object->Name)) {
                repeats.emplace_back(first, i);
                FNodes[i].Stale = true;
                break;
            }
        }
    }
    std::vector<TNameUse> uses;
    std::stable_sort(repeats.begin(), repeats.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < repeats.size(); ++k) {
        const int first = repeats[k].first;
        const TDfmObject* repeat = FNodes[repeats[k].second].Object;
        if (k == 0 || repeats[k - 1].first != first)
            uses.push_back({FNodes[first].Object->Name,
                            FirstScope(first),
                            {FNodes[first].Object->Line},
                            repeat});
        uses.back().Lines.push_back(repeat->Line);
    }
    return uses;
}

// The form or frame that owns the component.
int TFormCheck::FirstScope(int index) const {
    for (int i = FNodes[index].Parent; i >= 0; i = FNodes[i].Parent) {
        const TDfmObject& object = *FNodes[i].Object;
        if (FNodes[i].Parent < 0 || !object.Parent || !object.Parent->Parent ||
            object.Kind == dokInline)
            return i;
    }
    return 0;
}

std::string TFormCheck::Context(int index) const {
    const TDfmObject& object = *FNodes[index].Object;
    std::string context(object.Name);
    context += ": ";
    context += object.ClassName;
    return context;
}

std::string TFormCheck::NameMessage(const TNameUse& use) {
    constexpr size_t MaxLines = 10;
    const size_t shown = std::min(use.Lines.size(), MaxLines);
    std::string lines;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            lines += i + 1 == shown && shown == use.Lines.size() ? " and " : ", ";
        lines += std::to_string(use.Lines[i]);
    }
    if (shown < use.Lines.size())
        lines += Format(" and %zu more", use.Lines.size() - shown);
    const std::string name(use.Name);
    if (use.Lines.size() == 2)
        return Format("Component name %s is used twice (lines %s)", name.c_str(), lines.c_str());
    return Format("Component name %s is used %zu times (lines %s)", name.c_str(), use.Lines.size(),
                  lines.c_str());
}

// Without its ancestor, an inherited or inline object lacks the ancestor's children, and an
// inherited or inline child may lack its position and TabOrder.
bool TFormCheck::Complete(int container) const {
    if (!FNodes[container].Complete)
        return false;
    bool complete = true;
    ForEachChild(container, [&](int child) {
        const TNode& node = FNodes[child];
        if (!complete || node.CollectionItem || node.Complete)
            return;
        if (node.HasTabOrder)
            complete = node.HasLeft && node.HasTop;
        else
            complete = ControlClass(node.Object->ClassName).Graphic;
    });
    return complete;
}

// A windowed child that stores no TabOrder (a status bar, a dock) holds a place in the
// numbering all the same. Children without a size are non-visual components or pages.
bool TFormCheck::EveryWindowedChildStoresTabOrder(int container) const {
    bool every = true;
    ForEachChild(container, [&](int child) {
        const TNode& node = FNodes[child];
        if (!every || node.HasTabOrder || !node.HasSize || node.Stale || node.CollectionItem)
            return;
        every = ControlClass(node.Object->ClassName).Graphic;
    });
    return every;
}

void TFormCheck::CheckContainer(int container) {
    bool written = false;
    std::vector<int>& items = FItems;
    items.clear();
    ForEachChild(container, [&](int child) {
        const TNode& node = FNodes[child];
        // Objects copied from an ancestor and not touched here are the ancestor file's business.
        written = written || !node.FromAncestor;
        if (node.HasTabOrder && !node.CollectionItem && !node.Stale)
            items.push_back(child);
    });
    if (!written || items.size() < 2)
        return;
    std::sort(items.begin(), items.end(), [&](int a, int b) {
        return std::tie(FNodes[a].TabOrder, a) < std::tie(FNodes[b].TabOrder, b);
    });
    if (FOptions.CheckDuplicates)
        ReportDuplicates(items, container);
    const bool complete = Complete(container);
    if (FOptions.CheckGaps && complete && !FNodes[container].Inherited && HasGap(items) &&
        EveryWindowedChildStoresTabOrder(container))
        ReportGap(items, container);
    if (FOptions.CheckVisualOrder && complete)
        ReportVisualOrder(items, container);
}

void TFormCheck::ReportDuplicates(const std::vector<int>& items, int container) {
    size_t runStart = 0;
    while (runStart < items.size()) {
        const int value = FNodes[items[runStart]].TabOrder;
        size_t runEnd = runStart + 1;
        while (runEnd < items.size() && FNodes[items[runEnd]].TabOrder == value)
            ++runEnd;
        if (runEnd - runStart >= 2) {
            std::string names(FNodes[items[runStart]].Object->Name);
            for (size_t i = runStart + 1; i < runEnd; ++i) {
                names += ", ";
                names += FNodes[items[i]].Object->Name;
            }
            AddAt(fsWarning, *FNodes[items[runStart]].Object, Context(container),
                  Format("Duplicate TabOrder %d: %s", value, names.c_str()))
                .Rule = TRule::DuplicateTabOrder;
        }
        runStart = runEnd;
    }
}

// Only a value above its position is a gap; a repeated or negative value ends the walk, so
// duplicates are not reported twice.
bool TFormCheck::HasGap(const std::vector<int>& items) const {
    for (size_t i = 0; i < items.size(); ++i) {
        const int64_t value = FNodes[items[i]].TabOrder;
        const auto position = static_cast<int64_t>(i);
        if (value != position)
            return value > position;
    }
    return false;
}

void TFormCheck::ReportGap(const std::vector<int>& items, int container) {
    TFinding& finding =
        AddAt(fsInfo, *FNodes[container].Object, Context(container),
              Format("TabOrder values are not contiguous (%d..%d for %zu controls)",
                     FNodes[items.front()].TabOrder, FNodes[items.back()].TabOrder, items.size()));
    finding.Rule = TRule::TabOrderGap;
    for (int item : items) {
        finding.Details += FNodes[item].Object->Name;
        finding.Details += " = ";
        AppendInt(finding.Details, FNodes[item].TabOrder);
        finding.Details += '\n';
    }
}

TBox BoxOf(const TNode& node) {
    return TBox::FromControl(node.Left, node.Top, node.Width, node.Height);
}

// Sibling radio buttons next to each other in the tab sequence are one stop.
void TFormCheck::Stops(const std::vector<int>& items, std::vector<int>& participants,
                       std::vector<TStop>& stops) const {
    participants.clear();
    for (int item : items)
        if (FNodes[item].TakesPart)
            participants.push_back(item);
    stops.clear();
    for (const int& item : participants) {
        const TNode& node = FNodes[item];
        if (node.Radio && !stops.empty() && FNodes[stops.back().Back()].Radio) {
            stops.back().Last = &item + 1;
            stops.back().Box.Include(BoxOf(node));
            continue;
        }
        stops.push_back({&item, &item + 1, BoxOf(node)});
    }
}

// The label of a TLabeledEdit and its look-alikes, placed by LabelPosition and LabelSpacing.
TBox EditLabelBox(const TNode& node) {
    const TDfmObject& object = *node.Object;
    const int width = object.GetInt("EditLabel.Width", 0);
    const int height = object.GetInt("EditLabel.Height", 0);
    const int spacing = object.GetInt("LabelSpacing", 3);
    const std::string position = object.GetStr("LabelPosition", "lpAbove");
    const int64_t left = node.Left;
    const int64_t top = node.Top;
    int64_t labelLeft = left;
    int64_t labelTop = top - spacing - height;
    if (SameTextAscii(position, "lpBelow")) {
        labelTop = top + std::max(node.Height, 0) + spacing;
    } else if (SameTextAscii(position, "lpLeft") || SameTextAscii(position, "lpRight")) {
        labelTop = top + (std::max(node.Height, 0) - height) / 2;
        labelLeft = SameTextAscii(position, "lpLeft") ? left - spacing - width
                                                      : left + std::max(node.Width, 0) + spacing;
    }
    TBox box;
    box.Left = labelLeft;
    box.Top = labelTop;
    box.Right = labelLeft + std::max(width, 0);
    box.Bottom = labelTop + std::max(height, 0);
    return box;
}

// A label whose caption is not stored, or a bevel or shape drawn as a line.
bool IsSeparatorOrCaptionless(const TNode& node) {
    const TControlClass controlClass = ControlClass(node.Object->ClassName);
    if (controlClass.Label)
        return !node.HasCaption;
    if (!controlClass.Separator)
        return false;
    const std::string shape = node.Object->GetStr("Shape", "");
    return shape.ends_with("Line") || std::max(node.Width, 0) <= 4 || std::max(node.Height, 0) <= 4;
}

// Labels and other captions that take no focus (a label stays with the field beside or below
// it), and separator lines.
void TFormCheck::Obstacles(int container, std::vector<TBox>& obstacles) const {
    ForEachChild(container, [&](int child) {
        const TNode& node = FNodes[child];
        if (!node.Visible || node.Stale || node.CollectionItem)
            return;
        if (!node.TakesPart && (node.Caption || IsSeparatorOrCaptionless(node)))
            obstacles.push_back(BoxOf(node));
        if (node.EditLabel && !node.Object->GetStr("EditLabel.Caption", "").empty())
            obstacles.push_back(EditLabelBox(node));
    });
}

std::string TFormCheck::StopName(const TStop& stop) const {
    std::string name(FNodes[stop.Front()].Object->Name);
    if (stop.Size() > 1) {
        name += "..";
        name += FNodes[stop.Back()].Object->Name;
    }
    return name;
}

const TDfmObject& TFormCheck::StopObject(const TStop& stop) const {
    return *FNodes[stop.Front()].Object;
}

TFinding& TFormCheck::AddAt(TFindingSeverity severity, const TDfmObject& object,
                            std::string context, std::string message) {
    TFinding& finding = FFindings.Add(fcTabOrder, severity, FFileName, object.Line,
                                      std::move(context), std::move(message));
    finding.Column = object.Column;
    return finding;
}

// The stop that holds the control the form names as its ActiveControl; -1 when none.
int TFormCheck::ActiveStop(int container, const std::vector<TStop>& stops) const {
    const TDfmProp* active = FNodes[container].Object->FindProp("ActiveControl");
    if (!active || active->Value.empty())
        return -1;
    for (size_t s = 0; s < stops.size(); ++s)
        for (int member : stops[s])
            for (int i = member; i < FNodes[member].End; ++i)
                if (SameTextAscii(FNodes[i].Object->Name, active->Value))
                    return static_cast<int>(s);
    return -1;
}

// The suggestion hands the existing values, in ascending order, to the controls in visual order,
// each repeated one raised past the value before it: a suggestion must not keep the duplicates it
// reports. Values that were distinct stay as they were.
std::string TFormCheck::Details(const std::vector<TStop>& current,
                                const std::vector<int>& expected) const {
    std::string details = "Current order:\n";
    details.reserve(128 * current.size());
    std::vector<int64_t> values;
    for (const TStop& stop : current)
        for (int member : stop) {
            const TNode& node = FNodes[member];
            values.push_back(values.empty() ? node.TabOrder
                                            : std::max<int64_t>(node.TabOrder, values.back() + 1));
            details += "  ";
            AppendInt(details, node.TabOrder);
            details += "  ";
            details += node.Object->Name;
            details += " (Left=";
            AppendInt(details, node.Left);
            details += ", Top=";
            AppendInt(details, node.Top);
            details += ")\n";
        }
    details += "Suggested order:\n";
    size_t k = 0;
    for (int stop : expected)
        for (int member : current[static_cast<size_t>(stop)]) {
            const TNode& node = FNodes[member];
            const int64_t value = values[k++];
            details += "  ";
            AppendInt(details, value);
            details += "  ";
            details += node.Object->Name;
            details += " (TabOrder ";
            AppendInt(details, node.TabOrder);
            if (value == node.TabOrder) {
                details += ", unchanged)\n";
            } else {
                details += " -> ";
                AppendInt(details, value);
                details += ")\n";
            }
        }
    return details;
}

// Whether two of the controls cover nearly one place (their common part at least half of the
// larger): such controls are shown in turn by the program, and the form does not tell which.
bool Stacked(std::vector<TBox>& boxes) {
    std::sort(boxes.begin(), boxes.end(),
              [](const TBox& a, const TBox& b) { return a.Left < b.Left; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].Left < boxes[i].Right; ++j) {
            const TBox& a = boxes[i];
            const TBox& b = boxes[j];
            const int64_t width = std::min(a.Right, b.Right) - b.Left;
            const int64_t height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
            if (width <= 0 || height <= 0)
                continue;
            const int64_t larger = std::max((a.Right - a.Left) * (a.Bottom - a.Top),
                                            (b.Right - b.Left) * (b.Bottom - b.Top));
            if (2 * width * height >= larger)
                return true;
        }
    return false;
}

bool IsIdentity(const std::vector<int>& order, int shift) {
    const int n = static_cast<int>(order.size());
    for (int k = 0; k < n; ++k)
        if (order[static_cast<size_t>(k)] != (k + shift) % n)
            return false;
    return true;
}

void TFormCheck::ReportVisualOrder(const std::vector<int>& items, int container) {
    std::vector<TStop>& stops = FStops;
    Stops(items, FParticipants, stops);
    if (stops.size() < 2)
        return;
    const int n = static_cast<int>(stops.size());
    TLayoutInput& input = FInput;
    input.Mode = FOptions.Mode;
    input.Tolerance = FOptions.Tolerance;
    input.Stops.clear();
    for (const TStop& stop : stops)
        input.Stops.push_back(
            {stop.Box, FNodes[stop.Front()].TabOrder, *std::min_element(stop.begin(), stop.end())});
    input.Obstacles.clear();
    if (input.Mode == tomLayout)
        Obstacles(container, input.Obstacles);
    std::vector<int>& rank = FRank;
    rank.resize(stops.size());
    for (int i = 0; i < n; ++i)
        rank[static_cast<size_t>(i)] = i;
    std::vector<int>& expected = FExpected;
    ExpectedOrder(input, rank, expected);
    if (IsIdentity(expected, 0))
        return;
    if (FOptions.Mode == tomLayout) {
        FBoxes.clear();
        for (const TStop& stop : stops)
            for (int member : stop)
                FBoxes.push_back(BoxOf(FNodes[member]));
        if (Stacked(FBoxes))
            return;
    }

    // The tab sequence of a form is a cycle: where it is the visual order begun elsewhere, only
    // the first focus is in question.
    const TDfmObject& object = *FNodes[container].Object;
    if (object.Parent && !object.Parent->Parent) {
        for (const int first : PossibleFirstStops(input)) {
            if (first == 0)
                continue;
            for (int i = 0; i < n; ++i)
                rank[static_cast<size_t>(i)] = (i - first + n) % n;
            const std::vector<int> rotated = ExpectedOrder(input, rank);
            if (!IsIdentity(rotated, first))
                continue;
            const int active = ActiveStop(container, stops);
            if (active == first)
                return;
            const TStop& focused = stops[static_cast<size_t>(active >= 0 ? active : 0)];
            const TStop& visualFirst = stops[static_cast<size_t>(first)];
            TFinding& finding =
                AddAt(fsInfo, StopObject(focused), Context(container),
                      Format("Initial focus is on %s, the visual order starts with %s",
                             StopName(focused).c_str(), StopName(visualFirst).c_str()));
            finding.Rule = TRule::InitialFocus;
            finding.Details = Details(stops, rotated);
            return;
        }
    }

    size_t j = 0;
    while (expected[j] == static_cast<int>(j))
        ++j;
    const TStop& expectedStop = stops[static_cast<size_t>(expected[j])];
    TFinding& finding = AddAt(
        fsWarning, StopObject(expectedStop), Context(container),
        Format("TabOrder differs from visual order: at position %zu expected \"%s\" but TabOrder "
               "gives \"%s\"",
               j, StopName(expectedStop).c_str(), StopName(stops[j]).c_str()));
    finding.Rule = TRule::VisualOrder;
    finding.Details = Details(stops, expected);
}

void CheckTree(const TDfmObject& root, const std::string& fileName, const TTabOrderOptions& options,
               TFindingList& findings) {
    TFormCheck check(root, fileName, options, findings);
    check.CheckNames();
    check.CheckAll();
}

} // namespace

void CheckTabOrder(const TDfmObject& root, const std::string& fileName,
                   const TTabOrderOptions& options, TFindingList& findings,
                   TAncestorSource* ancestors) {
    if (ancestors && HasInheritedObjects(root)) {
        const TDfmTree merged = MergeAncestors(root, *ancestors);
        CheckTree(*merged, fileName, options, findings);
        return;
    }
    CheckTree(root, fileName, options, findings);
}

void CheckContainer(const TDfmObject& node, const std::string& fileName,
                    const TTabOrderOptions& options, TFindingList& findings) {
    TFormCheck check(node, fileName, options, findings);
    check.MarkStaleNames();
    check.CheckContainer(0);
}
