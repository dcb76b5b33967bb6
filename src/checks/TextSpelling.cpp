#include "checks/TextSpelling.h"

#include "checks/SrcScan.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"

#include <algorithm>

namespace {
bool IsWantedProperty(const TTextSpellingOptions& options, const std::string& name) {
    return std::any_of(options.DfmProperties.begin(), options.DfmProperties.end(),
                       [&](const std::string& wanted) { return SameTextAscii(wanted, name); });
}

// "&Open" shows as "Open": the ampersand only marks the accelerator key.
std::string WithoutAccelerators(const std::string& text) {
    return RemoveChar(text, '&');
}

void SpellObject(const TDfmObject& obj, const std::string& fileName,
                 const TTextSpellingOptions& options, TSpellChecker& speller,
                 TFindingList& findings) {
    for (const auto& prop : obj.Props) {
        if (!IsWantedProperty(options, prop->Name))
            continue;
        const std::string context = obj.Name + "." + prop->Name;
        if (prop->Kind == pkString) {
            SpellText(fileName, prop->Line, context, WithoutAccelerators(prop->Value),
                      TRule::UnknownWordInForm, options.Words, speller, findings);
        } else if (prop->Kind == pkList) {
            for (const TDfmListItem& item : prop->Items)
                SpellText(fileName, item.Line, context, WithoutAccelerators(item.Text),
                          TRule::UnknownWordInForm, options.Words, speller, findings);
        }
    }
    for (const auto& child : obj.Children)
        SpellObject(*child, fileName, options, speller, findings);
}
} // namespace

void SpellFormTexts(const TDfmObject& root, const std::string& fileName,
                    const TTextSpellingOptions& options, TSpellChecker& speller,
                    TFindingList& findings) {
    if (options.CheckDfm)
        SpellObject(root, fileName, options, speller, findings);
}

void SpellSourceTexts(std::string_view text, const std::string& fileName,
                      const TTextSpellingOptions& options, TSpellChecker& speller,
                      TFindingList& findings) {
    if (!options.SpellsSources())
        return;
    TScanOptions scan;
    scan.CheckComments = options.CheckComments;
    scan.CheckStrings = options.CheckStrings;
    scan.SkipCodeLikeComments = options.SkipCodeLikeComments;
    ScanSource(text, scan, [&](TTextKind kind, int64_t line, const std::string& fragment) {
        const bool literal = kind == tkStringLiteral;
        SpellText(fileName, line, literal ? "string literal" : "comment", fragment,
                  literal ? TRule::UnknownWordInString : TRule::UnknownWordInComment, options.Words,
                  speller, findings);
    });
}

void SpellText(const std::string& fileName, int64_t line, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               TSpellChecker& speller, TFindingList& findings) {
    TWordSet unknownWords;
    speller.CheckText(text, options, unknownWords);
    if (unknownWords.Empty())
        return;
    const std::string details = "Text: " + ShownText(text);
    for (const std::string& word : unknownWords.Items()) {
        TFinding& f = findings.Add(fcSpelling, fsWarning, fileName, line, context,
                                   "Unknown word \"" + word + "\"");
        f.Word = word;
        f.Rule = rule;
        f.Details = details;
    }
}

std::string ShownText(const std::string& text) {
    std::string shown = ReplaceChar(ReplaceChar(TrimControl(text), '\r', ' '), '\n', ' ');
    constexpr int limit = 120;
    constexpr int kept = 117;
    size_t pos = 0;
    size_t keptBytes = 0;
    int codePoints = 0;
    while (pos < shown.size()) {
        if (codePoints == kept)
            keptBytes = pos;
        const int length = Utf8SequenceLength(shown, pos);
        pos += length > 0 ? static_cast<size_t>(length) : 1;
        if (++codePoints > limit)
            return shown.substr(0, keptBytes) + "...";
    }
    return shown;
}
