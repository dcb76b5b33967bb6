#include "dfm/DfmInherit.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <vector>

namespace {

// Merging recurses along the nesting of the written file, which the parser keeps far below
// this; deeper objects are copied without merging.
constexpr int MaxMergeDepth = 2000;

// A copy of prop whose strings are kept in strings.
TDfmProp CopyProp(const TDfmProp& prop, TDfmStrings& strings) {
    TDfmProp copy = prop;
    copy.Name = strings.Keep(prop.Name);
    copy.Value = strings.Keep(prop.Value);
    if (prop.List) {
        auto* items = strings.Allocate<TDfmListItem>(prop.List->Size);
        for (size_t i = 0; i < prop.List->Size; ++i) {
            const TDfmListItem& item = prop.List->Data[i];
            new (items + i) TDfmListItem{strings.Keep(item.Text), item.Line, item.Pos};
        }
        copy.List = new (strings.Allocate<TDfmList>(1)) TDfmList{items, prop.List->Size};
    }
    return copy;
}

// What node says of itself, all but its parent and children, into copy; the strings are kept in
// strings.
void CopyFields(const TDfmObject& node, TDfmObject& copy, TDfmStrings& strings) {
    copy.Name = strings.Keep(node.Name);
    copy.ClassName = strings.Keep(node.ClassName);
    copy.Line = node.Line;
    copy.Column = node.Column;
    copy.IsCollectionItem = node.IsCollectionItem;
    copy.Kind = node.Kind;
    copy.Resolved = node.Resolved;
    copy.FromAncestor = node.FromAncestor;
    copy.Props.reserve(node.Props.size());
    for (const TDfmProp& prop : node.Props)
        copy.Props.push_back(CopyProp(prop, strings));
}

// A copy of node without its children, whose strings are kept in strings.
std::unique_ptr<TDfmObject> CopyNode(const TDfmObject& node, TDfmStrings& strings) {
    auto copy = std::make_unique<TDfmObject>();
    CopyFields(node, *copy, strings);
    return copy;
}

// Calls visit for node and every object below it, parents first; without recursion.
template <typename TNode, typename TVisit> void ForEachInTree(TNode& node, TVisit visit) {
    std::vector<TNode*> pending{&node};
    while (!pending.empty()) {
        TNode* current = pending.back();
        pending.pop_back();
        visit(*current);
        for (auto child = current->Children.rbegin(); child != current->Children.rend(); ++child)
            pending.push_back(child->get());
    }
}

bool IsComplete(const TDfmObject& node) {
    return node.Kind == dokObject || node.Resolved;
}

// The ancestor's objects below node that no line of this file has claimed yet take the place of
// written, the nearest object this file writes.
void MarkFromAncestor(TDfmObject& node, const TDfmObject& written) {
    ForEachInTree(node, [&written](TDfmObject& object) {
        if (object.FromAncestor) {
            object.Line = written.Line;
            object.Column = written.Column;
        }
    });
}

TDfmObject* FindUnclaimedChild(TDfmObject& parent, std::string_view name) {
    for (const auto& child : parent.Children)
        if (child->FromAncestor && !child->IsCollectionItem && SameTextAscii(child->Name, name))
            return child.get();
    return nullptr;
}

// An inherited object that the file writes under another parent than the ancestor does: it is
// taken out of its old place.
std::unique_ptr<TDfmObject> DetachUnclaimed(TDfmObject& scope, std::string_view name) {
    TDfmObject* found = nullptr;
    ForEachInTree(scope, [&](TDfmObject& object) {
        if (!found && &object != &scope && object.FromAncestor && !object.IsCollectionItem &&
            SameTextAscii(object.Name, name))
            found = &object;
    });
    if (!found)
        return nullptr;
    auto& siblings = found->Parent->Children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [found](const auto& child) { return child.get() == found; });
    std::unique_ptr<TDfmObject> detached = std::move(*it);
    siblings.erase(it);
    return detached;
}

// A copy of node and everything below it, whose strings are kept in strings.
std::unique_ptr<TDfmObject> CopyTree(const TDfmObject& node, TDfmStrings& strings) {
    auto copy = CopyNode(node, strings);
    std::vector<std::pair<const TDfmObject*, TDfmObject*>> pending{{&node, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->Children.reserve(from->Children.size());
        for (const auto& child : from->Children) {
            to->Children.push_back(CopyNode(*child, strings));
            to->Children.back()->Parent = to;
            if (!child->Children.empty())
                pending.emplace_back(child.get(), to->Children.back().get());
        }
    }
    return copy;
}

class TMerger {
public:
    TMerger(TAncestorSource& source, TDfmStrings& strings) : FSource(source), FStrings(strings) {}

    std::unique_ptr<TDfmObject> Merge(const TDfmObject& raw, TDfmObject& parent, bool topLevel,
                                      int depth) {
        if (depth > MaxMergeDepth) {
            auto copy = CopyTree(raw, FStrings);
            copy->Parent = &parent;
            return copy;
        }
        const bool wantsAncestor = raw.Kind == dokInline || (raw.Kind == dokInherited && topLevel);
        if (wantsAncestor) {
            if (const TDfmObject* ancestor = FSource.AncestorOf(raw)) {
                auto merged = CopyTree(*ancestor, FStrings);
                ForEachInTree(*merged, [](TDfmObject& object) { object.FromAncestor = true; });
                merged->Parent = &parent;
                FScopes.push_back(merged.get());
                Overlay(*merged, raw, depth);
                FScopes.pop_back();
                return merged;
            }
        }
        auto copy = CopyNode(raw, FStrings);
        copy->Parent = &parent;
        copy->Children.reserve(raw.Children.size());
        for (const auto& child : raw.Children) {
            // An inherited object that the file places in a new parent.
            if (child->Kind == dokInherited && !child->IsCollectionItem && !FScopes.empty()) {
                if (auto moved = DetachUnclaimed(*FScopes.back(), child->Name)) {
                    moved->Parent = copy.get();
                    Overlay(*moved, *child, depth + 1);
                    copy->Children.push_back(std::move(moved));
                    continue;
                }
            }
            copy->Children.push_back(Merge(*child, *copy, false, depth + 1));
        }
        return copy;
    }

private:
    // target is a copy of the ancestor's object; raw is what the file writes about it.
    void Overlay(TDfmObject& target, const TDfmObject& raw, int depth) {
        target.Resolved = IsComplete(target);
        target.Kind = raw.Kind;
        target.FromAncestor = false;
        target.Name = FStrings.Keep(raw.Name);
        if (raw.ClassName != "(inherited)")
            target.ClassName = FStrings.Keep(raw.ClassName);
        target.Line = raw.Line;
        target.Column = raw.Column;
        MarkFromAncestor(target, raw);
        OverlayProps(target, raw);
        // A collection written in the file replaces the ancestor's items of that collection.
        for (const auto& child : raw.Children)
            if (child->IsCollectionItem)
                std::erase_if(target.Children, [&](const std::unique_ptr<TDfmObject>& item) {
                    return item->IsCollectionItem && item->FromAncestor &&
                           SameTextAscii(item->Name, child->Name);
                });
        for (const auto& child : raw.Children) {
            if (child->Kind == dokInherited && !child->IsCollectionItem && depth < MaxMergeDepth) {
                TDfmObject* counterpart = FindUnclaimedChild(target, child->Name);
                if (!counterpart) {
                    if (auto moved = DetachUnclaimed(*FScopes.back(), child->Name)) {
                        moved->Parent = &target;
                        counterpart = moved.get();
                        target.Children.push_back(std::move(moved));
                    }
                }
                if (counterpart) {
                    Overlay(*counterpart, *child, depth + 1);
                    continue;
                }
            }
            target.Children.push_back(Merge(*child, target, false, depth + 1));
        }
    }

    void OverlayProps(TDfmObject& target, const TDfmObject& raw) {
        for (const TDfmProp& prop : raw.Props) {
            const auto same =
                std::find_if(target.Props.begin(), target.Props.end(),
                             [&](const TDfmProp& p) { return SameTextAscii(p.Name, prop.Name); });
            if (same != target.Props.end())
                *same = CopyProp(prop, FStrings);
            else
                target.Props.push_back(CopyProp(prop, FStrings));
        }
    }

    TAncestorSource& FSource;
    TDfmStrings& FStrings;
    // The merged form or frame whose ancestor objects the file's inherited objects claim.
    std::vector<TDfmObject*> FScopes;
};

} // namespace

TDfmTree CopyDfmTree(const TDfmObject& node) {
    auto strings = std::make_unique<TDfmStrings>();
    TDfmObject* copy = CopyTree(node, *strings).release();
    return TDfmTree(copy, TDfmTreeDeleter{std::move(strings)});
}

bool HasInheritedObjects(const TDfmObject& root) {
    bool found = false;
    ForEachInTree(root, [&](const TDfmObject& object) {
        found = found || (&object != &root && object.Kind != dokObject);
    });
    return found;
}

TDfmTree MergeAncestors(const TDfmObject& root, TAncestorSource& source) {
    TDfmTree merged = NewDfmTree();
    TDfmStrings& strings = *merged.get_deleter().Strings;
    TMerger merger(source, strings);
    CopyFields(root, *merged, strings);
    merged->Children.reserve(root.Children.size());
    for (const auto& child : root.Children)
        merged->Children.push_back(merger.Merge(*child, *merged, true, 1));
    return merged;
}
