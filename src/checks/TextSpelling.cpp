#include "checks/TextSpelling.h"

#include "checks/OtherLanguages.h"
#include "checks/ProjectVocabulary.h"
#include "checks/SrcScan.h"
#include "checks/UnknownWordKinds.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"

#include <algorithm>
#include <set>

namespace {
bool IsWantedProperty(const TTextSpellingOptions& options, std::string_view name) {
    return std::any_of(options.DfmProperties.begin(), options.DfmProperties.end(),
                       [&](const std::string& wanted) { return SameTextAscii(wanted, name); });
}

// "&Open" shows as "Open": the ampersand only marks the accelerator key.
std::string WithoutAccelerators(std::string_view text) {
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

// Places the word at offset of the form string that starts at pos, on line, in formText. A finding
// keeps the line of its text (that of the property, or of the list item), so a word that stands on
// a later line takes the column of what starts that text: anchorPos.
TTextPlace FormPlace(std::string_view formText, std::string_view value, size_t pos, int64_t line,
                     int64_t anchorLine, size_t anchorPos, size_t offset) {
    if (pos >= formText.size())
        return TTextPlace{anchorLine, 0};
    TDfmTextPlace place =
        PlaceInStringValue(formText, pos, line, OffsetWithAccelerators(value, offset));
    if (place.Line != anchorLine)
        place = {anchorLine, anchorPos};
    return TTextPlace{place.Line, ColumnAt(formText, place.Pos)};
}

// Where the value starts is looked up only for a word that is reported.
TPlaceOfWord PropertyPlace(std::string_view formText, const TDfmProp& prop) {
    return [formText, &prop](size_t offset) {
        const TDfmTextPlace value = StringValuePlace(formText, prop);
        return FormPlace(formText, prop.Value, value.Pos, value.Line, prop.Line, prop.Pos, offset);
    };
}

TPlaceOfWord ListItemPlace(std::string_view formText, const TDfmListItem& item) {
    return [formText, &item](size_t offset) {
        return FormPlace(formText, item.Text, item.Pos, item.Line, item.Line, item.Pos, offset);
    };
}

// pathPrefix is the object's property path up to the property name (see TPropertyPatterns);
// formPrefix is the form's part of it, "" above the form, in the file's synthetic root.
void SpellObject(const TDfmObject& obj, std::string_view formText, const std::string& formPrefix,
                 const std::string& pathPrefix, const std::string& fileName,
                 const TTextSpellingOptions& options, const TSpellingTools& tools,
                 TFindingList& findings) {
    for (const TDfmProp& prop : obj.Props) {
        if (!IsWantedProperty(options, prop.Name) ||
            (!options.IgnoreProperties.Empty() &&
             options.IgnoreProperties.Matches(pathPrefix + std::string(prop.Name))))
            continue;
        std::string context(obj.Name);
        context += '.';
        context += prop.Name;
        if (prop.Kind == pkString) {
            SpellText(fileName, PropertyPlace(formText, prop), context,
                      WithoutAccelerators(prop.Value), TRule::UnknownWordInForm, options.Words,
                      tools, findings);
        } else if (prop.Kind == pkList) {
            for (const TDfmListItem& item : prop.Items())
                SpellText(fileName, ListItemPlace(formText, item), context,
                          WithoutAccelerators(item.Text), TRule::UnknownWordInForm, options.Words,
                          tools, findings);
        }
    }
    for (const auto& child : obj.Children) {
        const std::string childPath = formPrefix + std::string(child->Name) + ".";
        SpellObject(*child, formText, formPrefix.empty() ? childPath : formPrefix, childPath,
                    fileName, options, tools, findings);
    }
}

// Code sets captions too: "Video So&und" is "Video Sound", while "Save && quit" keeps its
// ampersand.
std::string WithoutAcceleratorsInWords(const std::string& text) {
    if (text.find('&') == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const bool accelerator = text[pos] == '&' && pos + 1 < text.size() &&
                                 IsAsciiLetter(text[pos + 1]) && (pos == 0 || text[pos - 1] != '&');
        if (!accelerator)
            result += text[pos];
    }
    return result;
}

// The offset in text of its byte at offset of WithoutAcceleratorsInWords(text).
size_t OffsetWithAcceleratorsInWords(std::string_view text, size_t offset) {
    size_t kept = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const bool accelerator = text[pos] == '&' && pos + 1 < text.size() &&
                                 IsAsciiLetter(text[pos + 1]) && (pos == 0 || text[pos - 1] != '&');
        if (!accelerator && kept++ == offset)
            return pos;
    }
    return text.size();
}

// Places a word of a source fragment: raw is the fragment as the source writes it, on line. A
// literal continued with a backslash keeps the line it starts on, and a word on a later line
// takes the column where the literal's text starts.
TTextPlace SourcePlace(std::string_view source, std::string_view raw, int64_t line, size_t offset) {
    const auto start = static_cast<size_t>(raw.data() - source.data());
    const bool sameLine = raw.substr(0, offset).find('\n') == std::string_view::npos;
    return {line, ColumnAt(source, sameLine ? start + offset : start)};
}
// Lines a version control system writes into a file: keyword expansions ($Id: ... $,
// $Log: ... $) and the revision lines of a log ("Revision 1.23  1996/09/27 23:40:07  user").
bool IsVersionControlLine(std::string_view text) {
    for (const std::string_view keyword : {"$Id:", "$Header:", "$Log:", "$Author:", "$Revision:",
                                           "$Date:", "$Source:", "$Locker:", "$RCSfile:"})
        if (text.find(keyword) != std::string_view::npos)
            return true;
    const std::string trimmed = TrimControl(text);
    const size_t start = trimmed.find_first_not_of("* \t");
    if (start == std::string::npos || trimmed.compare(start, 9, "Revision ") != 0)
        return false;
    const size_t number = start + 9;
    return number < trimmed.size() && trimmed[number] >= '0' && trimmed[number] <= '9' &&
           trimmed.find('/', number) != std::string::npos &&
           trimmed.find(':', number) != std::string::npos;
}

constexpr std::string_view SuppressionPrefix = "quillmark:";
constexpr std::string_view IgnoreLineMark = "quillmark:ignore-line";
constexpr std::string_view IgnoreNextLineMark = "quillmark:ignore-next-line";
constexpr std::string_view WordsMark = "quillmark:words";

// One source file's spelling, fragment by fragment in text order. Comment lines that follow
// each other are one comment, whose language is judged as a whole; suppression comments take
// effect where they stand.
class TSourceSpeller {
public:
    TSourceSpeller(std::string_view source, const std::string& fileName,
                   const TTextSpellingOptions& options, const TSpellingTools& tools,
                   TFindingList& findings)
        : FSource(source), FFileName(fileName), FOptions(options), FTools(tools),
          FFindings(findings) {}

    // raw is the fragment as the source writes it, a view into source.
    void Fragment(TTextKind kind, int64_t line, std::string text, std::string_view raw) {
        const bool suppression =
            kind == tkComment && text.find(SuppressionPrefix) != std::string::npos;
        const bool continuesComment = kind == tkComment && !FComment.empty() &&
                                      FComment.back().Line + 1 >= line &&
                                      FComment.size() < MaxCommentLines;
        // The comment before a suppression is spelled without it.
        if (!continuesComment || suppression)
            FlushComment();
        if (suppression && TakeSuppression(line, text))
            return;
        if (kind == tkComment) {
            if (!IsVersionControlLine(text))
                FComment.push_back({line, std::move(text), raw});
        } else if (!IsMachineToken(text)) {
            auto placeOf = [&](size_t offset) {
                return SourcePlace(
                    FSource, raw, line,
                    OffsetBeforeStripping(raw, OffsetWithAcceleratorsInWords(text, offset)));
            };
            SpellText(FFileName, placeOf, "string literal", WithoutAcceleratorsInWords(text),
                      TRule::UnknownWordInString, FOptions.Words, FTools, FFindings, &FFileWords);
        }
    }

    TSourceSpelling Finish() {
        FlushComment();
        if (!FIgnoredLines.empty())
            FFindings.RemoveIf([&](const TFinding& f) {
                return f.Category == fcSpelling && f.FileName == FFileName &&
                       FIgnoredLines.contains(f.Line);
            });
        return FResult;
    }

private:
    // A comment's language is judged on at most this many lines at a time: enough to tell, and
    // a file that is one endless comment is not held whole.
    static constexpr size_t MaxCommentLines = 200;

    struct TCommentLine {
        int64_t Line;
        std::string Text;
        std::string_view Raw;
    };

    // True when the comment held a suppression, which is then not spelled itself.
    bool TakeSuppression(int64_t line, std::string_view text) {
        const size_t mark = text.find(SuppressionPrefix);
        const std::string_view rest = text.substr(mark);
        if (rest.starts_with(IgnoreNextLineMark)) {
            FIgnoredLines.insert(line + 1);
        } else if (rest.starts_with(IgnoreLineMark)) {
            FIgnoredLines.insert(line);
        } else if (rest.starts_with(WordsMark)) {
            for (const std::string& entry : SplitString(rest.substr(WordsMark.size()), ' ')) {
                const std::string word = TrimControl(entry);
                if (!word.empty())
                    FFileWords.Add(word);
            }
        } else {
            return false;
        }
        return true;
    }

    void FlushComment() {
        if (FComment.empty())
            return;
        if (FTools.OtherLanguages && IsOtherLanguage()) {
            ++FResult.OtherLanguageComments;
        } else {
            for (const TCommentLine& comment : FComment) {
                auto placeOf = [&](size_t offset) {
                    return SourcePlace(FSource, comment.Raw, comment.Line, offset);
                };
                SpellText(FFileName, placeOf, "comment", comment.Text, TRule::UnknownWordInComment,
                          FOptions.Words, FTools, FFindings, &FFileWords);
            }
        }
        FComment.clear();
    }

    bool IsOtherLanguage() const {
        if (FComment.size() == 1)
            return FTools.OtherLanguages->IsOtherLanguage(FComment.front().Text);
        std::string whole;
        for (const TCommentLine& comment : FComment)
            whole += comment.Text + "\n";
        return FTools.OtherLanguages->IsOtherLanguage(whole);
    }

    std::string_view FSource;
    const std::string& FFileName;
    const TTextSpellingOptions& FOptions;
    const TSpellingTools& FTools;
    TFindingList& FFindings;
    std::vector<TCommentLine> FComment;
    TWordSet FFileWords;
    std::set<int64_t> FIgnoredLines;
    TSourceSpelling FResult;
};

bool IsSentenceEnd(char c) {
    return c == '.' || c == '!' || c == '?' || c == ':' || c == ',' || c == ';';
}
} // namespace

void SpellFormTexts(const TDfmObject& root, std::string_view formText, const std::string& fileName,
                    const TTextSpellingOptions& options, const TSpellingTools& tools,
                    TFindingList& findings) {
    if (options.CheckDfm)
        SpellObject(root, formText, "", "", fileName, options, tools, findings);
}

TSourceSpelling SpellSourceTexts(std::string_view text, const std::string& fileName,
                                 const TTextSpellingOptions& options, const TSpellingTools& tools,
                                 TFindingList& findings) {
    if (!options.SpellsSources())
        return {};
    TScanOptions scan;
    scan.CheckComments = options.CheckComments;
    scan.CheckStrings = options.CheckStrings;
    scan.SkipCodeLikeComments = options.SkipCodeLikeComments;
    TSourceSpeller speller(text, fileName, options, tools, findings);
    ScanSource(text, scan,
               [&](TTextKind kind, int64_t line, const std::string& fragment,
                   std::string_view raw) { speller.Fragment(kind, line, fragment, raw); });
    return speller.Finish();
}

namespace {
// A word of three letters or more, all of them lower case: what a sentence is made of.
bool HasLowerCaseWord(std::string_view text) {
    constexpr size_t shortest = 3;
    bool found = false;
    ForEachRun(text, IsAsciiLetter, [&](std::string_view word) {
        found = found ||
                (word.size() >= shortest && std::all_of(word.begin(), word.end(), IsAsciiLower));
    });
    return found;
}

// Judges whether an unknown word is a name, a term or a piece of code rather than a typo: one
// of those unless a slip of the keyboard away from a known word. The guesses ask about
// spellings that grow with the square of the word's length; no word of a dictionary is
// longer than LongestGuessed, so a longer one is taken for a typo as it is.
class TTypoJudge {
public:
    static constexpr size_t LongestGuessed = 48;

    TTypoJudge(const std::string& word, const TSpellingTools& tools)
        : FWord(word), FSpeller(tools.Speller), FVocabulary(tools.Vocabulary) {}

    bool IsLikelyNoTypo(std::string_view text, size_t offset, TRule rule) const {
        if (FWord.size() > LongestGuessed)
            return false;
        if (IsAbbreviationPlural(FWord))
            return true;
        if (Verdict("letter-led", [&] {
                return IsLetterLedWord(FWord, Knows()) && !HasFirstLettersSwapped() &&
                       !IsOneSlip(KnowsPastTheLead());
            }))
            return true;
        // A string literal without a word in lower case is a title or a list entry, and its
        // capitalised words are names: "Didaktik Gama", "Cursor (Protek)".
        const bool name =
            IsNameInSentence(text, offset, FWord) ||
            (rule == TRule::UnknownWordInString && IsCapitalised(FWord) && !HasLowerCaseWord(text));
        // A word of three letters is one slip away from dozens of words, and more often an
        // abbreviation (osc, irq) than a typo.
        constexpr size_t shortWord = 3;
        const bool abbreviation = IsAbbreviationLed(FWord) || FWord.size() <= shortWord;
        if (name || abbreviation || (FVocabulary && FVocabulary->IsCommentHabit(FWord)))
            return !Verdict("slip", [&] { return IsOneSlip(KnowsWrittenWords()); });
        return Verdict("run-together", [&] {
            const std::vector<size_t> splits = RunTogetherSplits(FWord, Knows());
            return !splits.empty() && !IsMisspelledWhereWordsMeet(splits) &&
                   !HasTwoLettersTooMany(FWord, Knows());
        });
    }

private:
    bool Verdict(const std::string& kind, const std::function<bool()>& reach) const {
        return FSpeller.Remember(kind + " " + FWord, reach);
    }

    bool IsOneSlip(const TKnowsWords& knows) const { return IsOneSlipFromKnown(FWord, knows); }

    // A word misspelled so that it reads as two known words is wrong where they meet
    // (persist|ant, whit|space), and by someone unsure of the spelling rather than by a slip of
    // the keyboard, which seldom leaves two words standing.
    bool IsMisspelledWhereWordsMeet(const std::vector<size_t>& splits) const {
        constexpr size_t reach = 2;
        auto nearSplit = [&](size_t offset) {
            return std::any_of(splits.begin(), splits.end(), [&](size_t split) {
                return offset + reach >= split && offset <= split + reach;
            });
        };
        return IsOneSlipFromKnown(FWord, Knows(), TSlipKinds::SpellingOnly, nearSplit);
    }

    // lsat for last, trems for terms: what looks like a lead of consonants may be two of the
    // first letters swapped, whatever word that makes.
    bool HasFirstLettersSwapped() const {
        constexpr size_t firstLetters = 4;
        std::vector<std::string> swaps;
        for (size_t pos = 0; pos + 1 < std::min(firstLetters, FWord.size()); ++pos) {
            swaps.push_back(FWord);
            std::swap(swaps.back()[pos], swaps.back()[pos + 1]);
        }
        const std::vector<bool> known = FSpeller.Knows(swaps);
        return std::find(known.begin(), known.end(), true) != known.end();
    }

    TKnowsWords Knows() const {
        return [this](const std::vector<std::string>& words) { return FSpeller.Knows(words); };
    }

    // A slip is made writing a word the project writes elsewhere: a name or a term of the field
    // that is a slip away only from a rare word (decle from deckle) is taken as it is. Only the
    // few neighbours the project writes are then asked of the dictionary.
    TKnowsWords KnowsWrittenWords() const {
        if (!FVocabulary)
            return Knows();
        return [this](const std::vector<std::string>& words) {
            std::vector<std::string> written;
            for (const std::string& candidate : words)
                if (FVocabulary->Writes(candidate))
                    written.push_back(candidate);
            const std::vector<bool> writtenKnown = FSpeller.Knows(written);
            std::vector<bool> known(words.size());
            for (size_t i = 0, next = 0; i < words.size() && next < written.size(); ++i)
                if (words[i] == written[next])
                    known[i] = writtenKnown[next++];
            return known;
        };
    }

    // rdata is a slip away from data by construction; a slip elsewhere counts.
    TKnowsWords KnowsPastTheLead() const {
        return [this](const std::vector<std::string>& words) {
            std::vector<std::string> kept = words;
            for (std::string& candidate : kept)
                if (candidate.size() + 1 == FWord.size() && FWord.ends_with(candidate))
                    candidate.clear();
            return KnowsWrittenWords()(kept);
        };
    }

    const std::string& FWord;
    TSpellChecker& FSpeller;
    const TProjectVocabulary* FVocabulary;
};
} // namespace

void SpellText(const std::string& fileName, const TPlaceOfWord& placeOf, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               const TSpellingTools& tools, TFindingList& findings, const TWordSet* fileWords) {
    TWordSet unknownWords;
    std::vector<size_t> offsets;
    tools.Speller.CheckText(text, options, unknownWords, &offsets);
    if (unknownWords.Empty())
        return;
    const std::string details = "Text: " + ShownText(text);
    for (int i = 0; i < unknownWords.Count(); ++i) {
        const std::string& word = unknownWords[i];
        if (tools.Vocabulary && tools.Vocabulary->Knows(word))
            continue;
        if (fileWords && fileWords->Contains(word))
            continue;
        const size_t offset = offsets[static_cast<size_t>(i)];
        if (TTypoJudge(word, tools).IsLikelyNoTypo(text, offset, rule))
            continue;
        const TTextPlace place = placeOf(offset);
        TFinding& f = findings.Add(fcSpelling, fsWarning, fileName, place.Line, context,
                                   "Unknown word \"" + word + "\"");
        f.Column = place.Column;
        f.Word = word;
        f.Rule = rule;
        f.Details = details;
    }
}

bool IsMachineToken(std::string_view literal) {
    const std::string token = TrimControl(literal);
    if (token.empty() || token.find_first_of(" \t") != std::string::npos)
        return false;
    std::string_view word = token;
    while (!word.empty() && IsSentenceEnd(word.back()))
        word.remove_suffix(1);
    const bool capitalised =
        !word.empty() && word[0] >= 'A' && word[0] <= 'Z' &&
        std::all_of(word.begin() + 1, word.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || c == '\'' || static_cast<unsigned char>(c) >= 0x80;
        });
    return !capitalised;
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
