#pragma once

#include "core/Findings.h"
#include "dfm/DfmParser.h"

#include <string>

// Reports duplicate TabOrder values, gaps in their numbering and tab sequences that differ from
// the visual reading order, container by container.

enum TTabOrderMode {
    tomRows,   // top to bottom, each row left to right
    tomColumns // left to right, each column top to bottom
};

struct TTabOrderOptions {
    bool CheckDuplicates = true;
    bool CheckGaps = true;
    bool CheckVisualOrder = true;
    TTabOrderMode Mode = tomRows;
    // Pixels a control may lie below (or right of) the first control of a row (or column) and
    // still belong to it.
    int Tolerance = 8;
};

// Checks root and every node below it, parents before their children, in file order.
void CheckTabOrder(const TDfmObject& root, const std::string& fileName,
                   const TTabOrderOptions& options, TFindingList& findings);
// Checks the direct children of one node.
void CheckContainer(const TDfmObject& node, const std::string& fileName,
                    const TTabOrderOptions& options, TFindingList& findings);
