#pragma once

#include <span>
#include <string_view>

// Every kind of finding has a rule with a code that never changes, so IDEs, CI annotations and
// baselines can tell kinds apart without reading messages, which may be reworded.

enum class TRule {
    None, // a finding made outside the checks, e.g. by a test
    DuplicateTabOrder,
    TabOrderGap,
    VisualOrder,
    DuplicateComponentName,
    InitialFocus,
    UnknownWordInForm,
    UnknownWordInComment,
    UnknownWordInString,
    DictionaryProblem,
    BinaryForm,
    FormNotParsed,
    FileNotRead,
    ProjectEntryNotFound,
    ProjectNotRead,
    ProjectEntryWithMacro,
    NoProjectEntries,
    FolderNotRead,
    ProjectSettingsNotRead,
    ProjectSettingRefused,
    DuplicateAccessKey,
    LabelKeyLeadsNowhere,
    SeveralDefaultButtons,
    SeveralCancelButtons,
    DialogWithoutDefaultButton,
    AccessKeyWithoutFocus,
};

struct TRuleInfo {
    TRule Rule;
    std::string_view Code;             // "QM1001"
    std::string_view ShortDescription; // a few words
    std::string_view FullDescription;  // what was found and why it matters
    std::string_view Help;             // what to do about it
};

// Every rule with a code, in the order of their codes.
std::span<const TRuleInfo> AllRules();

// nullptr for TRule::None.
const TRuleInfo* FindRule(TRule rule);

// "" for TRule::None.
std::string_view RuleCode(TRule rule);
