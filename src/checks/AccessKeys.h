#pragma once

#include "core/Findings.h"
#include "dfm/FileCheck.h"

#include <string>

class TAncestorSource;
class TDfmObject;

// Keyboard access of a form beside its tab order: access keys that clash among what one
// keypress reaches, labels whose key leads nowhere, default and cancel buttons, and access keys
// on controls that cannot take the focus.
//
// What one keypress reaches: the visible controls of a form that are not on another tab sheet
// (each tab sheet's controls apart, with the controls outside it; a sheet's own caption belongs
// to the page control's side), and each menu level apart (a main menu's bar, each submenu, each
// popup menu). Action lists and other non-visual components reach nothing; a control or menu
// item bound to an action shows the action's caption where it stores none.
//
// Who does what with its key (see KeyRoles.h): labels hand the focus to their FocusControl,
// group boxes to their first control, tab sheets show themselves, buttons, check boxes and
// the like take the focus or click; a panel's key does nothing.

// Checks the form below root. With ancestors, an inherited form or a frame is judged merged
// with its ancestor (see DfmInherit.h), and a finding that the ancestor's form file gives as
// well is left to that file.
void CheckAccessKeys(const TDfmObject& root, const std::string& fileName, TFindingList& findings,
                     TAncestorSource* ancestors = nullptr);

// The check as a run schedules it: every form, no source.
class TAccessKeyCheck : public TFileCheck {
public:
    bool Prepare(const TFileCounts& files, TFindingList&) override { return files.Forms > 0; }
    bool WantsForms() const override { return true; }
    bool WantsSources() const override { return false; }
    void CheckForm(const std::string& file, const TDfmObject& root, std::string_view,
                   TAncestorSource* ancestors, TFileOutcome& outcome) const override {
        CheckAccessKeys(root, file, outcome.Findings, ancestors);
    }
};
