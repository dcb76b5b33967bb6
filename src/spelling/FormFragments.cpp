#include "spelling/FormFragments.h"

#include "core/TextUtil.h"
#include "dfm/DfmParser.h"
#include "dfm/DfmStrings.h"

#include <algorithm>

namespace {
bool IsWantedProperty(const TFormTextOptions& options, std::string_view name) {
    return std::any_of(options.DfmProperties.begin(), options.DfmProperties.end(),
                       [&](const std::string& wanted) { return SameTextAscii(wanted, name); });
}

// The offset of the byte the form designer shows for the one at pos: an ampersand only marks
// the accelerator key, the byte after it, so "&Open" shows as "Open" and "&&" as one ampersand.
size_t ShownByteAt(std::string_view text, size_t pos) {
    return pos < text.size() && text[pos] == '&' ? pos + 1 : pos;
}

std::string WithoutAccelerators(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t pos = ShownByteAt(text, 0); pos < text.size(); pos = ShownByteAt(text, pos + 1))
        result += text[pos];
    return result;
}

// The offset in text of its byte at offset of WithoutAccelerators(text).
size_t OffsetWithAccelerators(std::string_view text, size_t offset) {
    size_t pos = ShownByteAt(text, 0);
    for (size_t kept = 0; pos < text.size() && kept < offset; ++kept)
        pos = ShownByteAt(text, pos + 1);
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
void WalkObject(const TDfmObject& obj, std::string_view formText, const std::string& formPrefix,
                const std::string& pathPrefix, const TFormTextOptions& options,
                const TFormTextEvent& onText) {
    for (const TDfmProp& prop : obj.Props) {
        if (!IsWantedProperty(options, prop.Name) ||
            (!options.IgnoreProperties.Empty() &&
             options.IgnoreProperties.Matches(pathPrefix + std::string(prop.Name))))
            continue;
        std::string context(obj.Name);
        context += '.';
        context += prop.Name;
        if (prop.Kind == pkString) {
            onText(context, WithoutAccelerators(prop.Value), PropertyPlace(formText, prop));
        } else if (prop.Kind == pkList) {
            for (const TDfmListItem& item : prop.Items())
                onText(context, WithoutAccelerators(item.Text), ListItemPlace(formText, item));
        }
    }
    for (const auto& child : obj.Children) {
        const std::string childPath = formPrefix + std::string(child->Name) + ".";
        WalkObject(*child, formText, formPrefix.empty() ? childPath : formPrefix, childPath,
                   options, onText);
    }
}

} // namespace

void ForEachFormText(const TDfmObject& root, std::string_view formText,
                     const TFormTextOptions& options, const TFormTextEvent& onText) {
    WalkObject(root, formText, "", "", options, onText);
}
