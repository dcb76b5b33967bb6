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

// The offset in text of its byte at offset of WithoutAccelerators(text).
size_t OffsetWithAccelerators(std::string_view text, size_t offset) {
    size_t pos = 0;
    for (size_t kept = 0; pos < text.size(); ++pos)
        if (text[pos] != '&' && kept++ == offset)
            break;
    return pos;
}

// Places a word of the form string that starts at pos, on line, in formText. A finding keeps the
// line of its text (that of the property, or of the list item), so a word that stands on a later
// line takes the column of what starts that text: anchorPos.
TPlaceOfWord FormPlace(std::string_view formText, const std::string& value, size_t pos, int line,
                       int anchorLine, size_t anchorPos) {
    return [=, &value](size_t offset) {
        if (pos >= formText.size())
            return TTextPlace{anchorLine, 0};
        TDfmTextPlace place =
            PlaceInStringValue(formText, pos, line, OffsetWithAccelerators(value, offset));
        if (place.Line != anchorLine)
            place = {anchorLine, anchorPos};
        return TTextPlace{place.Line, ColumnAt(formText, place.Pos)};
    };
}

// pathPrefix is the object's property path up to the property name (see TPropertyPatterns);
// formPrefix is the form's part of it, "" above the form, in the file's synthetic root.
void SpellObject(const TDfmObject& obj, std::string_view formText, const std::string& formPrefix,
                 const std::string& pathPrefix, const std::string& fileName,
                 const TTextSpellingOptions& options, TSpellChecker& speller,
                 TFindingList& findings) {
    for (const auto& prop : obj.Props) {
        if (!IsWantedProperty(options, prop->Name) ||
            (!options.IgnoreProperties.Empty() &&
             options.IgnoreProperties.Matches(pathPrefix + prop->Name)))
            continue;
        const std::string context = obj.Name + "." + prop->Name;
        if (prop->Kind == pkString) {
            SpellText(fileName,
                      FormPlace(formText, prop->Value, prop->ValuePos, prop->ValueLine, prop->Line,
                                prop->Pos),
                      context, WithoutAccelerators(prop->Value), TRule::UnknownWordInForm,
                      options.Words, speller, findings);
        } else if (prop->Kind == pkList) {
            for (size_t j = 0; j < prop->Items.size(); ++j)
                SpellText(fileName,
                          FormPlace(formText, prop->Items[j], prop->ItemPositions[j],
                                    prop->ItemLines[j], prop->ItemLines[j], prop->ItemPositions[j]),
                          context, WithoutAccelerators(prop->Items[j]), TRule::UnknownWordInForm,
                          options.Words, speller, findings);
        }
    }
    for (const auto& child : obj.Children) {
        const std::string childPath = formPrefix + child->Name + ".";
        SpellObject(*child, formText, formPrefix.empty() ? childPath : formPrefix, childPath,
                    fileName, options, speller, findings);
    }
}

// Places a word of a source fragment: raw is the fragment as the source writes it, on line. A
// literal continued with a backslash keeps the line it starts on, and a word on a later line
// takes the column where the literal's text starts.
TTextPlace SourcePlace(std::string_view source, std::string_view raw, int line, size_t offset) {
    const auto start = static_cast<size_t>(raw.data() - source.data());
    const bool sameLine = raw.substr(0, offset).find('\n') == std::string_view::npos;
    return {line, ColumnAt(source, sameLine ? start + offset : start)};
}
} // namespace

void SpellFormTexts(const TDfmObject& root, std::string_view formText, const std::string& fileName,
                    const TTextSpellingOptions& options, TSpellChecker& speller,
                    TFindingList& findings) {
    if (options.CheckDfm)
        SpellObject(root, formText, "", "", fileName, options, speller, findings);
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
    ScanSource(text, scan,
               [&](TTextKind kind, int line, const std::string& fragment, std::string_view raw) {
                   const bool literal = kind == tkStringLiteral;
                   auto placeOf = [&](size_t offset) {
                       return SourcePlace(text, raw, line,
                                          literal ? OffsetBeforeStripping(raw, offset) : offset);
                   };
                   SpellText(fileName, placeOf, literal ? "string literal" : "comment", fragment,
                             literal ? TRule::UnknownWordInString : TRule::UnknownWordInComment,
                             options.Words, speller, findings);
               });
}

void SpellText(const std::string& fileName, const TPlaceOfWord& placeOf, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               TSpellChecker& speller, TFindingList& findings) {
    TWordSet unknownWords;
    std::vector<size_t> offsets;
    speller.CheckText(text, options, unknownWords, &offsets);
    if (unknownWords.Empty())
        return;
    const std::string details = "Text: " + ShownText(text);
    for (int i = 0; i < unknownWords.Count(); ++i) {
        const std::string& word = unknownWords[i];
        const TTextPlace place = placeOf(offsets[static_cast<size_t>(i)]);
        TFinding& f = findings.Add(fcSpelling, fsWarning, fileName, place.Line, context,
                                   "Unknown word \"" + word + "\"");
        f.Column = place.Column;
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
