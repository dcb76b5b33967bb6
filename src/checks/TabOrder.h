#pragma once

#include "checks/TabOrderLayout.h"
#include "core/Findings.h"
#include "dfm/DfmParser.h"
#include "dfm/FileCheck.h"

#include <string>

class TAncestorSource;

// Reports, container by container, duplicate TabOrder values, gaps in their numbering and tab
// sequences that differ from the visual reading order; and components whose name is used twice
// in one form.
//
// Who takes part in the visual order: a visible control whose TabStop (as stored, otherwise the
// default of its class, see ControlClasses.h) is true; a container whenever a visible control
// below it takes part, whatever its own TabStop; sibling radio buttons next to each other in the
// tab sequence as one stop. Enabled plays no part.

struct TTabOrderOptions {
    bool CheckDuplicates = true;
    bool CheckGaps = true;
    bool CheckVisualOrder = true;
    TTabOrderMode Mode = tomLayout;
    // Pixels: the reach of a row (or column) band from its first control, and how close the
    // widest horizontal and vertical strips of the layout reading must be to accept either.
    int Tolerance = 8;
};

// Checks root and every node below it, parents before their children, in file order. With
// ancestors, the objects of an inherited form or a frame that the file leaves out, and the
// positions and TabOrder values it does not store, are taken from the ancestor's form file
// (see DfmInherit.h); where the ancestor is not known, the containers concerned get no
// visual-order and no gap verdict.
void CheckTabOrder(const TDfmObject& root, const std::string& fileName,
                   const TTabOrderOptions& options, TFindingList& findings,
                   TAncestorSource* ancestors = nullptr);
// Checks the direct children of one node.
void CheckContainer(const TDfmObject& node, const std::string& fileName,
                    const TTabOrderOptions& options, TFindingList& findings);

// The check as a run schedules it: every form, no source.
class TTabOrderCheck : public TFileCheck {
public:
    explicit TTabOrderCheck(const TTabOrderOptions& options) : FOptions(options) {}

    bool Prepare(const TFileCounts& files, TFindingList&) override { return files.Forms > 0; }
    bool WantsForms() const override { return true; }
    bool WantsSources() const override { return false; }
    void CheckForm(const std::string& file, const TDfmObject& root, std::string_view,
                   TAncestorSource* ancestors, TFileOutcome& outcome) const override {
        CheckTabOrder(root, file, FOptions, outcome.Findings, ancestors);
    }

private:
    const TTabOrderOptions FOptions;
};
