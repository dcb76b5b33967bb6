/*
 * Holds the codes and texts of the rules in one table built at compile time, and looks rows up by
 * their TRule value. AllRules hands out the whole table, FindRule searches it for one row, and
 * RuleCode takes the code from the row that FindRule returns. No text is copied: the results are
 * views and pointers into the table, which stays unchanged for the whole run. There is no state to
 * set up, so the functions can be called in any order and from several threads at once.
 */
#include "core/RuleCodes.h"

#include <algorithm>
#include <array>

namespace {

// The rows stand in ascending order of code, as AllRules promises, and nothing checks this: a new
// rule needs a TRule value and a row at the place of its code. The compiler counts the rows, so no
// size has to be kept in step. Lookups go by the Rule field and not by position, so gaps in the
// numbers, as between QM2003 and QM2010, do no harm. A TRule value must not have two rows, as the
// search stops at the first. Long texts are joined from adjacent literals, so a piece that
// continues ends with its own space.
constexpr std::array Rules{
    TRuleInfo{TRule::DuplicateTabOrder, "QM1001", "Duplicate TabOrder",
              "Two or more controls of one container have the same TabOrder value, so the order "
              "in which Tab moves between them is not the one designed.",
              "Give each control of the container a TabOrder value of its own."},
    TRuleInfo{TRule::TabOrderGap, "QM1002", "TabOrder values not contiguous",
              "The TabOrder values of a container skip numbers, which is often the trace of a "
              "control that was removed or moved.",
              "Renumber the container's controls from 0 without gaps."},
    TRuleInfo{TRule::VisualOrder, "QM1003", "Tab order differs from visual order",
              "Tab moves through the controls of a container in an order other than their "
              "reading order by rows (or columns), within the pixel tolerance.",
              "Set the TabOrder values as the details of the finding suggest."},
    TRuleInfo{TRule::DuplicateComponentName, "QM1004", "Component name used twice",
              "Two components of one form carry the same name.",
              "Give each component of the form a name of its own."},
    TRuleInfo{TRule::InitialFocus, "QM1005", "Initial focus not on the first control",
              "The control that has the focus when the form opens is not the one the visual "
              "order starts with.",
              "Set ActiveControl or the TabOrder values so the focus starts where the eye does."},
    TRuleInfo{TRule::UnknownWordInForm, "QM2001", "Unknown word in a form text",
              "A word of a text property of a form (Caption, Hint, list items and the like) is in "
              "none of the dictionaries A warning when it is likely a misspelling, with its "
              "correction; a note otherwise.",
              "Correct the word, or add it to spelling.ignoreWords or a technical word list."},
    TRuleInfo{TRule::UnknownWordInComment, "QM2002", "Unknown word in a comment",
              "A word of a source comment is in none of the dictionaries A warning when it is "
              "likely a misspelling, with its correction; a note otherwise.",
              "Correct the word, or add it to spelling.ignoreWords or a technical word list."},
    TRuleInfo{TRule::UnknownWordInString, "QM2003", "Unknown word in a string literal",
              "A word of a string literal in a source is in none of the dictionaries A warning "
              "when it is likely a misspelling, with its correction; a note otherwise.",
              "Correct the word, or add it to spelling.ignoreWords or a technical word list."},
    TRuleInfo{TRule::DictionaryProblem, "QM2010", "Dictionary problem",
              "A spelling dictionary named in the settings could not be found or loaded, so "
              "spelling was checked without it.",
              "Install the dictionary into the dictionary folder, or change spelling.languages."},
    TRuleInfo{TRule::BinaryForm, "QM3001", "Binary form file",
              "The form file is stored in binary form and was skipped.",
              "Save the form as text in the IDE so it can be checked."},
    TRuleInfo{TRule::FormNotParsed, "QM3002", "Form file cannot be parsed",
              "The form file is not a well-formed text form, so none of its checks ran.",
              "Repair the form at the line named, or save it again from the IDE."},
    TRuleInfo{TRule::FileNotRead, "QM3003", "File cannot be read",
              "A file to check, or a file a project names, exists but cannot be read.",
              "Check the file's permissions and that it is a regular file."},
    TRuleInfo{TRule::ProjectEntryNotFound, "QM3004", "Project entry not found",
              "A file or project that a project file lists does not exist, or the entry is not a "
              "file name.",
              "Remove the entry from the project, or restore the file."},
    TRuleInfo{TRule::ProjectNotRead, "QM3005", "Project file cannot be read",
              "The entries of a project file or of its main source could not be read, so the "
              "project may have been checked in part.",
              "Check that the project file is one the IDE opens."},
    TRuleInfo{TRule::ProjectEntryWithMacro, "QM3006", "Project entry holds a macro",
              "Names in a project file hold a macro that only the IDE can expand; those files "
              "were not checked.",
              "Check those files by giving their folder, or list them without the macro."},
    TRuleInfo{TRule::NoProjectEntries, "QM3007", "No project entries",
              "No entry at all could be read from a project or group file.",
              "Check that the path names a project file and not a renamed or empty file."},
    TRuleInfo{TRule::FolderNotRead, "QM3008", "Folder cannot be read",
              "A folder inside the checked tree could not be opened, so its files were not "
              "checked.",
              "Check the folder's permissions, or ignore it in the settings."},
    TRuleInfo{TRule::ProjectSettingsNotRead, "QM3009", "Project settings cannot be read",
              "The project's .quillmark.json or .quillmark-words.txt could not be read or "
              "parsed; the run used the user's own settings and no project words.",
              "Fix the file; the message says where the parser stopped."},
    TRuleInfo{TRule::ProjectSettingRefused, "QM3010", "Project setting not taken",
              "A project settings file comes with the checked code, so keys that could start a "
              "program, open files outside the project or change the user's window are not "
              "taken from it.",
              "Remove the key from .quillmark.json; set it in your own settings file instead."},
    TRuleInfo{TRule::DuplicateAccessKey, "QM4001", "Duplicate access key",
              "Two or more controls that one keypress can reach (the visible controls of a form "
              "outside other tab sheets, or the items of one menu level) underline the same "
              "access key, so Alt and that key reaches only one of them.",
              "Give each control a key of its own; the details list the free letters of each "
              "caption."},
    TRuleInfo{TRule::LabelKeyLeadsNowhere, "QM4002", "Label access key leads nowhere",
              "A label shows an access key, but its FocusControl is empty, names no component of "
              "the form, or names one that cannot take the focus, so the key does nothing.",
              "Set FocusControl to the field the label names, or take the \"&\" out of the "
              "caption."},
    TRuleInfo{TRule::SeveralDefaultButtons, "QM4003", "Several default buttons",
              "More than one visible button of a form has Default = True, so Enter clicks "
              "whichever comes first.",
              "Leave Default = True on the one button that Enter should click."},
    TRuleInfo{TRule::SeveralCancelButtons, "QM4004", "Several cancel buttons",
              "More than one visible button of a form has Cancel = True, so Esc clicks whichever "
              "comes first.",
              "Leave Cancel = True on the one button that Esc should click."},
    TRuleInfo{TRule::DialogWithoutDefaultButton, "QM4005", "Dialog without a default button",
              "A dialog (BorderStyle = bsDialog) has an OK button (ModalResult = mrOk) but no "
              "button with Default = True, so Enter does not confirm it.",
              "Set Default = True on the OK button."},
    TRuleInfo{TRule::AccessKeyWithoutFocus, "QM4006", "Access key on a control without focus",
              "A control that cannot take the focus and is no label (a panel, say) shows an "
              "access key in its caption; pressing it does nothing.",
              "Take the \"&\" out of the caption (write \"&&\" for an ampersand), or put a "
              "label with FocusControl beside it."},
};

} // namespace

// The span covers the array itself, so it stays valid after the call, and a caller may keep it or
// the addresses of its elements. Its size follows the table: a loop over it picks up a new row by
// itself. TRule::None has no row and does not turn up in it.
std::span<const TRuleInfo> AllRules() {
    return Rules;
}

// The result points to the row in the table and not to a copy: the caller must not free it, and
// two calls with the same rule give the same address. A TRule value added without a row still
// compiles, and gives nullptr here just as None does.
const TRuleInfo* FindRule(TRule rule) {
    // A linear search will do for a few dozen rows. FolderNotRead, for example, is compared with
    // 16 other rows before the 17th, QM3008, matches.
    const auto found = std::find_if(Rules.begin(), Rules.end(),
                                    [rule](const TRuleInfo& info) { return info.Rule == rule; });
    // The iterator of a std::array need not be a plain pointer, hence the &* to make one. The end
    // is tested first because it must not be dereferenced.
    return found == Rules.end() ? nullptr : &*found;
}

// The code is a view of a literal in the table, so it can be kept without a copy:
// DuplicateTabOrder gives "QM1001" for as long as the program runs.
std::string_view RuleCode(TRule rule) {
    const TRuleInfo* info = FindRule(rule);
    // The empty view has a null data pointer, so a caller must go by its length and not pass
    // data() on as a C string.
    return info ? info->Code : std::string_view();
}
