#include "dfm/DfmInherit.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <vector>

namespace {

// Merging recurses along the nesting of the written file, which the parser keeps far below
// this; deeper objects are copied without merging.
constexpr int MaxMergeDepth = 2000;

std::unique_ptr<TDfmObject> CopyNode(const TDfmObject& node) {
    auto copy = std::make_unique<TDfmObject>();
    copy->Name = node.Name;
    copy->ClassName = node.ClassName;
    copy->Line = node.Line;
    copy->IsCollectionItem = node.IsCollectionItem;
    copy->Kind = node.Kind;
    copy->Resolved = node.Resolved;
    copy->FromAncestor = node.FromAncestor;
    copy->Props.reserve(node.Props.size());
    for (const auto& prop : node.Props)
        copy->Props.push_back(std::make_unique<TDfmProp>(*prop));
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

// The ancestor's objects below node that no line of this file has claimed yet.
void MarkFromAncestor(TDfmObject& node, int64_t line) {
    ForEachInTree(node, [line](TDfmObject& object) {
        if (object.FromAncestor)
            object.Line = line;
    });
}

TDfmObject* FindUnclaimedChild(TDfmObject& parent, const std::string& name) {
    for (const auto& child : parent.Children)
        if (child->FromAncestor && !child->IsCollectionItem && SameTextAscii(child->Name, name))
            return child.get();
    return nullptr;
}

// An inherited object that the file writes under another parent than the ancestor does: it is
// taken out of its old place.
std::unique_ptr<TDfmObject> DetachUnclaimed(TDfmObject& scope, const std::string& name) {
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

class TMerger {
public:
    explicit TMerger(TAncestorSource& source) : FSource(source) {}

    std::unique_ptr<TDfmObject> Merge(const TDfmObject& raw, TDfmObject& parent, bool topLevel,
                                      int depth) {
        if (depth > MaxMergeDepth) {
            auto copy = CopyDfmTree(raw);
            copy->Parent = &parent;
            return copy;
        }
        const bool wantsAncestor = raw.Kind == dokInline || (raw.Kind == dokInherited && topLevel);
        if (wantsAncestor) {
            if (const TDfmObject* ancestor = FSource.AncestorOf(raw)) {
                auto merged = CopyDfmTree(*ancestor);
                ForEachInTree(*merged, [](TDfmObject& object) { object.FromAncestor = true; });
                merged->Parent = &parent;
                FScopes.push_back(merged.get());
                Overlay(*merged, raw, depth);
                FScopes.pop_back();
                return merged;
            }
        }
        auto copy = CopyNode(raw);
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
        target.Name = raw.Name;
        if (raw.ClassName != "(inherited)")
            target.ClassName = raw.ClassName;
        target.Line = raw.Line;
        MarkFromAncestor(target, raw.Line);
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

    static void OverlayProps(TDfmObject& target, const TDfmObject& raw) {
        for (const auto& prop : raw.Props) {
            const auto same = std::find_if(target.Props.begin(), target.Props.end(),
                                           [&](const std::unique_ptr<TDfmProp>& p) {
                                               return SameTextAscii(p->Name, prop->Name);
                                           });
            if (same != target.Props.end())
                **same = *prop;
            else
                target.Props.push_back(std::make_unique<TDfmProp>(*prop));
        }
    }

    TAncestorSource& FSource;
    // The merged form or frame whose ancestor objects the file's inherited objects claim.
    std::vector<TDfmObject*> FScopes;
};

} // namespace

std::unique_ptr<TDfmObject> CopyDfmTree(const TDfmObject& node) {
    auto copy = CopyNode(node);
    std::vector<std::pair<const TDfmObject*, TDfmObject*>> pending{{&node, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->Children.reserve(from->Children.size());
        for (const auto& child : from->Children) {
            to->Children.push_back(CopyNode(*child));
            to->Children.back()->Parent = to;
            if (!child->Children.empty())
                pending.emplace_back(child.get(), to->Children.back().get());
        }
    }
    return copy;
}

bool HasInheritedObjects(const TDfmObject& root) {
    bool found = false;
    ForEachInTree(root, [&](const TDfmObject& object) {
        found = found || (&object != &root && object.Kind != dokObject);
    });
    return found;
}

std::unique_ptr<TDfmObject> MergeAncestors(const TDfmObject& root, TAncestorSource& source) {
    TMerger merger(source);
    auto merged = CopyNode(root);
    merged->Children.reserve(root.Children.size());
    for (const auto& child : root.Children)
        merged->Children.push_back(merger.Merge(*child, *merged, true, 1));
    return merged;
}
