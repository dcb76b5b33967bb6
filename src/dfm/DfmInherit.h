#pragma once

#include "dfm/DfmParser.h"

#include <memory>

// Form inheritance: an inherited form (its top-level object opens with "inherited") and a frame
// placed on a form (an "inline" object) store only what differs from their ancestor's form file.
// MergeAncestors puts the two together, so that a check sees every control with its position
// and TabOrder, wherever the value is written.

// Where MergeAncestors finds ancestors.
class TAncestorSource {
public:
    virtual ~TAncestorSource() = default;
    // The top-level object of the form file that node comes from, with its own ancestors
    // already merged in; nullptr when it is not known. node is an inline object (the frame's
    // form file is wanted) or the top-level object of an inherited form (the ancestor form's
    // file is wanted). The object must stay alive until MergeAncestors returns.
    virtual const TDfmObject* AncestorOf(const TDfmObject& node) = 0;
};

// A deep copy of node and everything below it; the copy has no parent and keeps its own strings.
TDfmTree CopyDfmTree(const TDfmObject& node);

// Whether the tree below root holds an inherited or inline object.
bool HasInheritedObjects(const TDfmObject& root);

// A copy of root in which each inline object, and each top-level object that opens with
// "inherited", whose ancestor the source gives is the ancestor's object overlaid by its own:
// its own properties replace those of the same name, its inherited children overlay the
// ancestor's children of the same name (found anywhere in the ancestor when moved to another
// parent), its other children are added after the ancestor's. Such an object is marked
// Resolved (when its ancestor is complete itself); objects copied from the ancestor that the
// file does not mention are marked FromAncestor. Objects whose ancestor is not known are copied
// as they are.
TDfmTree MergeAncestors(const TDfmObject& root, TAncestorSource& source);
