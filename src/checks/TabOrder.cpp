#include "checks/TabOrder.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace {

struct TTabItem {
    const TDfmObject* Control = nullptr;
    int TabOrder = 0;
    int Index = 0; // position among the taking-part children; makes every ordering total
    int Left = 0;
    int Top = 0;
    int Band = 0;
};

// Collection items are never controls; neither is anything without a TabOrder of its own.
std::vector<TTabItem> CollectItems(const TDfmObject& node) {
    std::vector<TTabItem> items;
    for (const auto& child : node.Children) {
        if (child->IsCollectionItem || !child->FindProp("TabOrder"))
            continue;
        if (items.empty())
            items.reserve(node.Children.size());
        TTabItem item;
        item.Control = child.get();
        item.TabOrder = child->GetInt("TabOrder", 0);
        item.Index = static_cast<int>(items.size());
        item.Left = child->GetInt("Left", 0);
        item.Top = child->GetInt("Top", 0);
        items.push_back(item);
    }
    return items;
}

bool InTabOrder(const TTabItem& a, const TTabItem& b) {
    return std::tie(a.TabOrder, a.Index) < std::tie(b.TabOrder, b.Index);
}

int Primary(const TTabItem& item, TTabOrderMode mode) {
    return mode == tomRows ? item.Top : item.Left;
}

int Secondary(const TTabItem& item, TTabOrderMode mode) {
    return mode == tomRows ? item.Left : item.Top;
}

std::string JoinNames(const std::vector<TTabItem>& items, size_t begin, size_t end) {
    std::string names = items[begin].Control->Name;
    for (size_t i = begin + 1; i < end; ++i)
        names += ", " + items[i].Control->Name;
    return names;
}

void ReportDuplicates(const std::vector<TTabItem>& items, const std::string& fileName,
                      const std::string& context, TFindingList& findings) {
    size_t runStart = 0;
    while (runStart < items.size()) {
        size_t runEnd = runStart + 1;
        while (runEnd < items.size() && items[runEnd].TabOrder == items[runStart].TabOrder)
            ++runEnd;
        if (runEnd - runStart >= 2)
            findings
                .Add(fcTabOrder, fsWarning, fileName, items[runStart].Control->Line, context,
                     Format("Duplicate TabOrder %d: %s", items[runStart].TabOrder,
                            JoinNames(items, runStart, runEnd).c_str()))
                .Rule = TRule::DuplicateTabOrder;
        runStart = runEnd;
    }
}

// Only a value above its position is a gap; a repeated or negative value ends the walk, so
// duplicates are not reported twice.
bool HasGap(const std::vector<TTabItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const int64_t value = items[i].TabOrder;
        const auto position = static_cast<int64_t>(i);
        if (value != position)
            return value > position;
    }
    return false;
}

void ReportGap(const std::vector<TTabItem>& items, const TDfmObject& container,
               const std::string& fileName, const std::string& context, TFindingList& findings) {
    if (!HasGap(items))
        return;
    TFinding& finding =
        findings.Add(fcTabOrder, fsInfo, fileName, container.Line, context,
                     Format("TabOrder values are not contiguous (%d..%d for %zu controls)",
                            items.front().TabOrder, items.back().TabOrder, items.size()));
    finding.Rule = TRule::TabOrderGap;
    for (const TTabItem& item : items)
        finding.Details += Format("%s = %d\n", item.Control->Name.c_str(), item.TabOrder);
}

std::vector<TTabItem*> FocusableInTabOrder(std::vector<TTabItem>& items) {
    std::vector<TTabItem*> sequence;
    for (TTabItem& item : items)
        if (item.Control->GetBool("TabStop", true) && item.Control->GetBool("Visible", true))
            sequence.push_back(&item);
    return sequence;
}

// A band (row or column) never reaches further than the tolerance from its first item.
void AssignBands(const std::vector<TTabItem*>& byPrimary, const TTabOrderOptions& options) {
    const TTabItem* anchor = byPrimary.front();
    int band = 0;
    for (TTabItem* item : byPrimary) {
        const int64_t distance =
            int64_t{Primary(*item, options.Mode)} - int64_t{Primary(*anchor, options.Mode)};
        if (distance > options.Tolerance) {
            ++band;
            anchor = item;
        }
        item->Band = band;
    }
}

std::vector<TTabItem*> VisualOrder(const std::vector<TTabItem*>& current,
                                   const TTabOrderOptions& options) {
    const TTabOrderMode mode = options.Mode;
    std::vector<TTabItem*> expected = current;
    std::sort(expected.begin(), expected.end(), [mode](const TTabItem* a, const TTabItem* b) {
        return std::make_tuple(Primary(*a, mode), a->TabOrder, a->Index) <
               std::make_tuple(Primary(*b, mode), b->TabOrder, b->Index);
    });
    AssignBands(expected, options);
    std::sort(expected.begin(), expected.end(), [mode](const TTabItem* a, const TTabItem* b) {
        return std::make_tuple(a->Band, Secondary(*a, mode), a->TabOrder, a->Index) <
               std::make_tuple(b->Band, Secondary(*b, mode), b->TabOrder, b->Index);
    });
    return expected;
}

// The existing values in ascending order, each repeated one raised past the value before it: a
// suggestion must not keep the duplicates it reports. Values that were distinct stay as they were.
std::vector<int64_t> SuggestedValues(const std::vector<TTabItem*>& current) {
    std::vector<int64_t> values;
    values.reserve(current.size());
    for (const TTabItem* item : current)
        values.push_back(values.empty() ? item->TabOrder
                                        : std::max<int64_t>(item->TabOrder, values.back() + 1));
    return values;
}

// The suggestion hands those values to the controls in visual order.
std::string VisualOrderDetails(const std::vector<TTabItem*>& current,
                               const std::vector<TTabItem*>& expected) {
    std::string details = "Current order:\n";
    for (const TTabItem* item : current)
        details += Format("  %d  %s (Left=%d, Top=%d)\n", item->TabOrder,
                          item->Control->Name.c_str(), item->Left, item->Top);
    details += "Suggested order:\n";
    const std::vector<int64_t> values = SuggestedValues(current);
    for (size_t k = 0; k < current.size(); ++k)
        details += Format("  %lld  %s\n", static_cast<long long>(values[k]),
                          expected[k]->Control->Name.c_str());
    return details;
}

void ReportVisualOrder(std::vector<TTabItem>& items, const TTabOrderOptions& options,
                       const std::string& fileName, const std::string& context,
                       TFindingList& findings) {
    const std::vector<TTabItem*> current = FocusableInTabOrder(items);
    if (current.size() < 2)
        return;
    const std::vector<TTabItem*> expected = VisualOrder(current, options);
    const auto mismatch = std::mismatch(current.begin(), current.end(), expected.begin());
    if (mismatch.first == current.end())
        return;
    const auto position = static_cast<int>(mismatch.first - current.begin());
    const TDfmObject& expectedControl = *(*mismatch.second)->Control;
    const TDfmObject& currentControl = *(*mismatch.first)->Control;
    TFinding& finding = findings.Add(
        fcTabOrder, fsWarning, fileName, expectedControl.Line, context,
        Format("TabOrder differs from visual order: at position %d expected \"%s\" but TabOrder "
               "gives \"%s\"",
               position, expectedControl.Name.c_str(), currentControl.Name.c_str()));
    finding.Rule = TRule::VisualOrder;
    finding.Details = VisualOrderDetails(current, expected);
}

} // namespace

void CheckContainer(const TDfmObject& node, const std::string& fileName,
                    const TTabOrderOptions& options, TFindingList& findings) {
    std::vector<TTabItem> items = CollectItems(node);
    if (items.size() < 2)
        return;
    const std::string context = node.Name + ": " + node.ClassName;
    std::sort(items.begin(), items.end(), InTabOrder);
    if (options.CheckDuplicates)
        ReportDuplicates(items, fileName, context, findings);
    if (options.CheckGaps)
        ReportGap(items, node, fileName, context, findings);
    if (options.CheckVisualOrder)
        ReportVisualOrder(items, options, fileName, context, findings);
}

// Walks with an explicit stack, so the depth of a tree never matters.
void CheckTabOrder(const TDfmObject& root, const std::string& fileName,
                   const TTabOrderOptions& options, TFindingList& findings) {
    std::vector<const TDfmObject*> pending{&root};
    while (!pending.empty()) {
        const TDfmObject* node = pending.back();
        pending.pop_back();
        CheckContainer(*node, fileName, options, findings);
        for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child)
            pending.push_back(child->get());
    }
}
