#include "dfm/DfmParser.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

namespace {

// Far beyond any form a designer writes, yet low enough that the recursive descent (and every
// recursive walk over the tree afterwards) stays well inside a thread's stack.
constexpr int MaxNestingDepth = 1000;

enum TCharClass : uint8_t {
    ccSpace = 1,       // skipped between tokens (the line feed is handled on its own)
    ccNameStart = 2,   // ASCII bytes that begin an identifier
    ccNamePart = 4,    // ASCII bytes that continue one
    ccNumberStart = 8, // bytes that begin a number
    ccNumberPart = 16, // bytes that continue one (signs after an exponent are handled apart)
};

constexpr std::array<uint8_t, 256> MakeCharClasses() {
    std::array<uint8_t, 256> classes{};
    for (int c = 1; c <= 32; ++c)
        if (c != '\n')
            classes[c] |= ccSpace;
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (letter)
            classes[c] |= ccNameStart | ccNamePart;
        if (digit || c == '.')
            classes[c] |= ccNamePart;
        if (digit || c == '$' || c == '-')
            classes[c] |= ccNumberStart;
        if (digit || hexLetter || c == '.')
            classes[c] |= ccNumberPart;
    }
    return classes;
}

constexpr std::array<uint8_t, 256> CharClasses = MakeCharClasses();

bool HasClass(unsigned char c, uint8_t charClass) {
    return (CharClasses[c] & charClass) != 0;
}

bool IsByteOrderMark(std::string_view text, size_t pos) {
    return text.size() - pos >= 3 && text.compare(pos, 3, "\xEF\xBB\xBF") == 0;
}

enum TDigitsResult { drNone, drOk, drOverflow };

// The value of a digit in bases up to 36; 99, above every base, for any other byte.
int DigitValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 99;
}

// Consumes the longest run of digits of the base at pos; the value is only meaningful on drOk.
TDigitsResult ReadDigits(std::string_view s, size_t& pos, unsigned base, uint64_t& value) {
    const size_t start = pos;
    bool overflow = false;
    value = 0;
    for (; pos < s.size(); ++pos) {
        const auto digit = static_cast<unsigned>(DigitValue(static_cast<unsigned char>(s[pos])));
        if (digit >= base)
            break;
        overflow = overflow || value > (UINT64_MAX - digit) / base;
        value = value * base + digit;
    }
    if (pos == start)
        return drNone;
    return overflow ? drOverflow : drOk;
}

// Necessary for SameTextAscii and cheap: equal lengths, and first bytes that differ at most in
// the ASCII case bit. Every property name meets the keywords and every lookup meets all the
// properties of a node, so this spares nearly all of them the letter-by-letter comparison.
bool MaybeSameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || ((a[0] ^ b[0]) & ~0x20) == 0);
}

int32_t LowBits32(uint64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void AppendUtf8(std::string& out, int32_t code) {
    // Negative codes append nothing, like those above U+10FFFF.
    if (code >= 0)
        out += EncodeUtf8(static_cast<uint32_t>(code));
}

} // namespace

EDfmParseError::EDfmParseError(const std::string& message, int64_t line, int column)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line),
      Column(column) {}

// ---------------------------------------------------------------------------------------------
// TLexer

TLexer::TLexer(std::string_view text)
    : Text(text), Pos(0), Line(1), TokenKind(dtkEof), TokenLine(1), TokenPos(0) {
    Next();
}

TLexer::TLexer(std::string_view text, size_t pos, int64_t line,
               std::vector<TDfmStringPiece>& pieces)
    : Text(text), Pos(std::min(pos, text.size())), Line(line), TokenKind(dtkEof), TokenLine(line),
      TokenPos(Pos), FPieces(&pieces) {
    Next();
}

void TLexer::Error(const std::string& msg) const {
    throw EDfmParseError(msg, TokenLine, TokenColumn());
}

int TLexer::TokenColumn() const {
    return ColumnAt(Text, TokenPos);
}

void TLexer::AddPiece(size_t pos, bool characterCode) {
    if (FPieces)
        FPieces->push_back({Token.size(), pos, Line, characterCode});
}

void TLexer::Next() {
    SkipWhitespace();
    TokenLine = Line;
    TokenPos = Pos;
    Token.clear();
    if (FPieces)
        FPieces->clear();
    if (Pos >= Text.size()) {
        TokenKind = dtkEof;
        return;
    }
    const auto c = static_cast<unsigned char>(Text[Pos]);
    if (HasClass(c, ccNameStart) || (c >= 0x80 && Utf8LetterLength(Pos) > 0))
        ReadIdentifier();
    else if (HasClass(c, ccNumberStart))
        ReadNumber();
    else if (c == '\'' || c == '#')
        ReadString();
    else if (c == '{')
        ReadBinary();
    else {
        TokenKind = dtkSymbol;
        Token.assign(1, static_cast<char>(c));
        ++Pos;
    }
}

void TLexer::SkipWhitespace() {
    const size_t size = Text.size();
    while (Pos < size) {
        const auto c = static_cast<unsigned char>(Text[Pos]);
        if (c == ' ') {
            ++Pos;
            // Indentation is a good part of every form: eight blanks at a time.
            while (size - Pos >= 8 && std::memcmp(Text.data() + Pos, "        ", 8) == 0)
                Pos += 8;
        } else if (HasClass(c, ccSpace)) {
            ++Pos;
        } else if (c == '\n') {
            ++Line;
            ++Pos;
        } else if (c == 0xEF && IsByteOrderMark(Text, Pos)) {
            Pos += 3;
        } else {
            return;
        }
    }
}

// Length of the well-formed UTF-8 sequence at pos that counts as a letter: any but the
// byte-order mark, which separates like a blank.
size_t TLexer::Utf8LetterLength(size_t pos) const {
    if (IsByteOrderMark(Text, pos))
        return 0;
    return static_cast<size_t>(Utf8SequenceLength(Text, pos));
}

void TLexer::ReadIdentifier() {
    const size_t start = Pos;
    const size_t size = Text.size();
    while (Pos < size) {
        const auto c = static_cast<unsigned char>(Text[Pos]);
        if (HasClass(c, ccNamePart)) {
            ++Pos;
            continue;
        }
        const size_t letterLength = c >= 0x80 ? Utf8LetterLength(Pos) : 0;
        if (letterLength == 0)
            break;
        Pos += letterLength;
    }
    TokenKind = dtkIdentifier;
    Token.assign(Text.substr(start, Pos - start));
}

void TLexer::ReadNumber() {
    const size_t start = Pos++;
    const size_t size = Text.size();
    while (Pos < size) {
        const auto c = static_cast<unsigned char>(Text[Pos]);
        const bool exponentSign =
            (c == '+' || c == '-') && (Text[Pos - 1] == 'E' || Text[Pos - 1] == 'e');
        if (!HasClass(c, ccNumberPart) && !exponentSign)
            break;
        ++Pos;
    }
    TokenKind = dtkNumber;
    Token.assign(Text.substr(start, Pos - start));
}

// Quoted segments and "#" codes that touch each other form one string.
void TLexer::ReadString() {
    TokenKind = dtkString;
    while (Pos < Text.size()) {
        if (Text[Pos] == '\'')
            ReadQuotedSegment();
        else if (Text[Pos] == '#')
            ReadCharacterCode();
        else
            return;
    }
}

void TLexer::ReadQuotedSegment() {
    const size_t size = Text.size();
    ++Pos;
    while (true) {
        const size_t runStart = Pos;
        while (Pos < size && Text[Pos] != '\'' && Text[Pos] != '\n')
            ++Pos;
        AddPiece(runStart, false);
        Token.append(Text.data() + runStart, Pos - runStart);
        if (Pos >= size)
            return;
        if (Text[Pos] == '\n')
            Error("unterminated string");
        if (Pos + 1 < size && Text[Pos + 1] == '\'') {
            AddPiece(Pos, false);
            Token += '\'';
            Pos += 2;
            continue;
        }
        ++Pos;
        return;
    }
}

void TLexer::ReadCharacterCode() {
    AddPiece(Pos, true);
    ++Pos;
    unsigned base = 10;
    if (Pos < Text.size() && Text[Pos] == '$') {
        base = 16;
        ++Pos;
    }
    uint64_t value = 0;
    const bool readable = ReadDigits(Text, Pos, base, value) == drOk;
    AppendUtf8(Token, readable ? LowBits32(value) : '?');
}

// A "{" inside the block is plain data; the block needs no closing brace at the end of the text.
void TLexer::ReadBinary() {
    const size_t start = Pos;
    const size_t close = Text.find('}', Pos + 1);
    const size_t end = close == std::string_view::npos ? Text.size() : close + 1;
    const std::string_view block = Text.substr(start, end - start);
    Line += static_cast<int64_t>(std::count(block.begin(), block.end(), '\n'));
    TokenKind = dtkBinary;
    Token.assign(block);
    Pos = end;
}

// ---------------------------------------------------------------------------------------------
// Tree

// Frees the subtree depth first without recursion, so no tree is too deep to free. Children go
// in the order they were made, which lets the allocator merge neighbouring blocks cheaply.
TDfmObject::~TDfmObject() {
    if (Children.empty())
        return;
    struct TFrame {
        TDfmObject* Node;
        size_t Next; // the first child not yet freed
    };
    std::vector<TFrame> path{{this, 0}};
    while (!path.empty()) {
        TFrame& frame = path.back();
        auto& children = frame.Node->Children;
        if (frame.Next == children.size()) {
            children.clear();
            path.pop_back();
            if (!path.empty())
                path.back().Node->Children[path.back().Next++].reset();
        } else if (children[frame.Next]->Children.empty()) {
            children[frame.Next++].reset();
        } else {
            path.push_back({children[frame.Next].get(), 0});
        }
    }
}

const TDfmProp* TDfmObject::FindProp(std::string_view name) const {
    for (const TDfmProp& prop : Props)
        if (MaybeSameText(prop.Name, name) && SameTextAscii(prop.Name, name))
            return &prop;
    return nullptr;
}

namespace {

// "$", "x", "0x" hexadecimal, "&" octal, "%" binary, otherwise decimal.
unsigned ReadBasePrefix(std::string_view s, size_t& pos) {
    if (pos >= s.size())
        return 10;
    switch (s[pos]) {
    case '$':
    case 'x':
    case 'X':
        ++pos;
        return 16;
    case '&':
        ++pos;
        return 8;
    case '%':
        ++pos;
        return 2;
    case '0':
        if (pos + 1 < s.size() && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
            pos += 2;
            return 16;
        }
        return 10;
    default:
        return 10;
    }
}

bool TryParseInt(std::string_view s, int32_t& result) {
    size_t pos = 0;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
        negative = s[pos] == '-';
        ++pos;
    }
    const unsigned base = ReadBasePrefix(s, pos);
    uint64_t value = 0;
    if (ReadDigits(s, pos, base, value) != drOk || pos != s.size())
        return false;
    result = LowBits32(negative ? 0 - value : value);
    return true;
}

} // namespace

// Millions of them in a large form: the kind shares the word of the line.
static_assert(sizeof(TDfmProp) <= 56);

std::span<const TDfmListItem> TDfmProp::Items() const {
    if (!List)
        return {};
    return {List->Data, List->Size};
}

int TDfmProp::AsInt(int def) const {
    // Most values are short plain decimals.
    const size_t size = Value.size();
    const bool negative = size > 0 && Value[0] == '-';
    const size_t start = negative ? 1 : 0;
    if (size > start && size - start <= 9) {
        int32_t value = 0;
        size_t i = start;
        for (; i < size && Value[i] >= '0' && Value[i] <= '9'; ++i)
            value = value * 10 + (Value[i] - '0');
        if (i == size)
            return negative ? -value : value;
    }
    int32_t value = 0;
    return TryParseInt(Value, value) ? value : def;
}

bool TDfmProp::AsBool() const {
    return SameTextAscii(Value, "True");
}

int TDfmObject::GetInt(std::string_view name, int def) const {
    const TDfmProp* prop = FindProp(name);
    return prop ? prop->AsInt(def) : def;
}

bool TDfmObject::GetBool(std::string_view name, bool def) const {
    const TDfmProp* prop = FindProp(name);
    return prop ? prop->AsBool() : def;
}

std::string TDfmObject::GetStr(std::string_view name, const std::string& def) const {
    const TDfmProp* prop = FindProp(name);
    return prop ? std::string(prop->Value) : def;
}

// ---------------------------------------------------------------------------------------------
// Binary detection

namespace {

// The 16-bit resource header: type FF 0A 00 (RCDATA by ordinal), the resource name (zero-
// terminated text, or FF and a 2-byte ordinal), 2 bytes of flags and a 4-byte size.
size_t ResourceHeaderLength(std::string_view content) {
    if (content.size() < 4 || content.compare(0, 3, "\xFF\x0A\x00", 3) != 0)
        return 0;
    size_t pos = 3;
    if (static_cast<unsigned char>(content[pos]) == 0xFF) {
        pos += 3;
    } else {
        const size_t nameEnd = content.find('\0', pos);
        if (nameEnd == std::string_view::npos)
            return 0;
        pos = nameEnd + 1;
    }
    return pos + 6;
}

bool StartsWithSignature(std::string_view content, size_t pos) {
    return pos <= content.size() && content.substr(pos).starts_with("TPF0");
}

} // namespace

bool IsBinaryDfm(std::string_view content) {
    if (StartsWithSignature(content, 0))
        return true;
    const size_t headerLength = ResourceHeaderLength(content);
    return headerLength > 0 && StartsWithSignature(content, headerLength);
}

// ---------------------------------------------------------------------------------------------
// Parser

namespace {

bool IsSymbol(const TLexer& lexer, char symbol) {
    return lexer.TokenKind == dtkSymbol && lexer.Token[0] == symbol;
}

bool IsKeyword(const TLexer& lexer, std::string_view keyword) {
    return lexer.TokenKind == dtkIdentifier && MaybeSameText(lexer.Token, keyword) &&
           SameTextAscii(lexer.Token, keyword);
}

bool IsObjectKeyword(const TLexer& lexer) {
    return IsKeyword(lexer, "object") || IsKeyword(lexer, "inherited") ||
           IsKeyword(lexer, "inline");
}

// An error about the property or object header at line and column: it points there when the
// header stands on the line of the error.
[[noreturn]] void HeaderError(const TLexer& lexer, const std::string& msg, int64_t line,
                              int column) {
    if (line != lexer.TokenLine)
        lexer.Error(msg);
    throw EDfmParseError(msg, line, column);
}

// The creation-order index of inherited forms ("[2]") is not kept.
void SkipCreationIndex(TLexer& lexer) {
    while (lexer.TokenKind != dtkEof && !IsSymbol(lexer, ']'))
        lexer.Next();
    lexer.Next();
}

// The latest property of a name among those an object has so far, and whether an earlier one
// has that name too.
struct TLatestProp {
    size_t Index;
    bool Repeat;
};

// The properties of the object being read, by name in any ASCII case. The few properties of an
// ordinary control are searched one by one; past that many, a hash table keeps a long run of
// properties linear.
class TPropIndex {
public:
    explicit TPropIndex(const std::vector<TDfmProp>& props) : FProps(props) {}

    // Among all but the property just added, which Record has not seen yet.
    std::optional<TLatestProp> Find(std::string_view name) const {
        if (FSlots.empty())
            return FindBySearch(name, FProps.size() - 1);
        for (size_t slot = Hash(name) & (FSlots.size() - 1);;
             slot = (slot + 1) & (FSlots.size() - 1)) {
            if (FSlots[slot] == 0)
                return std::nullopt;
            const TLatestProp latest = Unpack(FSlots[slot]);
            if (SameTextAscii(FProps[latest.Index].Name, name))
                return latest;
        }
    }

    bool Built() const { return !FSlots.empty(); }

    // Makes props[index], just added, the latest of its name.
    void Record(size_t index, bool repeat) {
        if (FSlots.empty() && FProps.size() < IndexedFrom)
            return;
        if (FSlots.empty() || 2 * (FUsed + 1) > FSlots.size())
            Rebuild();
        else
            Store(index, repeat);
    }

private:
    static constexpr size_t IndexedFrom = 16;

    static uint64_t Hash(std::string_view name) {
        uint64_t hash = 14695981039346656037u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c | 0x20)) * 1099511628211u;
        return hash;
    }
    static uint64_t Pack(size_t index, bool repeat) { return (uint64_t{index} + 1) << 1 | repeat; }
    static TLatestProp Unpack(uint64_t slot) { return {(slot >> 1) - 1, (slot & 1) != 0}; }

    // Among the first count properties.
    std::optional<TLatestProp> FindBySearch(std::string_view name, size_t count) const {
        for (size_t i = count; i-- > 0;) {
            const std::string_view other = FProps[i].Name;
            if (!MaybeSameText(other, name) || !SameTextAscii(other, name))
                continue;
            const bool repeat = FindBySearch(name, i).has_value();
            return TLatestProp{i, repeat};
        }
        return std::nullopt;
    }

    void Store(size_t index, bool repeat) {
        const std::string_view name = FProps[index].Name;
        size_t slot = Hash(name) & (FSlots.size() - 1);
        while (FSlots[slot] != 0 && !SameTextAscii(FProps[Unpack(FSlots[slot]).Index].Name, name))
            slot = (slot + 1) & (FSlots.size() - 1);
        FUsed += FSlots[slot] == 0;
        FSlots[slot] = Pack(index, repeat);
    }

    // From the properties themselves, in order: the same entries a property at a time would give.
    void Rebuild() {
        FSlots.assign(std::max<size_t>(64, std::bit_ceil(4 * (FUsed + 1))), 0);
        FUsed = 0;
        for (size_t i = 0; i < FProps.size(); ++i) {
            const std::optional<TLatestProp> earlier = Find(FProps[i].Name);
            Store(i, earlier.has_value());
        }
    }

    const std::vector<TDfmProp>& FProps;
    std::vector<uint64_t> FSlots; // Pack()ed entries, 0 for a free slot
    size_t FUsed = 0;
};

// Properties of an object beyond this many are not copied to fit.
constexpr size_t PropsMovedFrom = 256;

// Builds a tree whose strings are kept in the store given. The properties of the objects still
// open are gathered in lists of their own and handed over when the object ends, so that an
// object of ordinary size holds exactly as many as it has.
class TParser {
public:
    TParser(std::string_view text, TDfmStrings& strings) : FLexer(text), FStrings(strings) {}

    void Parse(TDfmObject& root) {
        if (!IsObjectKeyword(FLexer))
            FLexer.Error("\"object\" expected");
        ParseObjectBody(root, 0);
    }

private:
    TDfmObject& AddChild(TDfmObject& parent, int depth);
    void ParseHeader(TDfmObject& child);
    void ParseNestedObject(TDfmObject& parent, int depth);
    std::string_view ReadJoinedStrings(bool strict);
    void ParseStringValue(TDfmProp& prop);
    void ParseList(TDfmProp& prop);
    void ParseSet(TDfmProp& prop);
    void ParseCollection(const TDfmProp& prop, TDfmObject& owner, int depth);
    void ParsePropertyValue(TDfmProp& prop, TDfmObject& owner, int depth);
    void ParseProperty(TDfmObject& node, std::vector<TDfmProp>& props, TPropIndex& index,
                       int depth);
    void ParseObjectBody(TDfmObject& node, int depth);

    TLexer FLexer;
    TDfmStrings& FStrings;
    // The properties read so far of each object still open, innermost last.
    std::deque<std::vector<TDfmProp>> FOpenProps;
    size_t FOpen = 0;
    std::vector<TDfmListItem> FItems;
    std::string FJoined;
};

// The new node starts at the current token (its keyword).
TDfmObject& TParser::AddChild(TDfmObject& parent, int depth) {
    if (depth > MaxNestingDepth)
        FLexer.Error("nesting too deep");
    auto child = std::make_unique<TDfmObject>();
    child->Line = FLexer.TokenLine;
    child->Column = FLexer.TokenColumn();
    child->Parent = &parent;
    parent.Children.push_back(std::move(child));
    return *parent.Children.back();
}

// "object Name: TClass", "object TClass" (unnamed), "inherited Name" (class from the ancestor).
void TParser::ParseHeader(TDfmObject& child) {
    const bool isObject = IsKeyword(FLexer, "object");
    child.Kind = isObject ? dokObject : IsKeyword(FLexer, "inline") ? dokInline : dokInherited;
    FLexer.Next();
    if (FLexer.TokenKind != dtkIdentifier)
        HeaderError(FLexer, "object name expected", child.Line, child.Column);
    child.Name = FStrings.Keep(FLexer.Token);
    FLexer.Next();
    if (IsSymbol(FLexer, ':')) {
        FLexer.Next();
        if (FLexer.TokenKind != dtkIdentifier)
            HeaderError(FLexer, "class name expected", child.Line, child.Column);
        child.ClassName = FStrings.Keep(FLexer.Token);
        FLexer.Next();
    } else if (isObject) {
        std::swap(child.ClassName, child.Name);
    } else {
        child.ClassName = "(inherited)";
    }
    if (IsSymbol(FLexer, '['))
        SkipCreationIndex(FLexer);
}

void TParser::ParseNestedObject(TDfmObject& parent, int depth) {
    TDfmObject& child = AddChild(parent, depth);
    ParseHeader(child);
    ParseObjectBody(child, depth);
}

// The string token at hand and those joined to it with "+", kept in the store. Strict: what
// follows a "+" must be a string.
std::string_view TParser::ReadJoinedStrings(bool strict) {
    FJoined = FLexer.Token;
    FLexer.Next();
    while (IsSymbol(FLexer, '+')) {
        FLexer.Next();
        if (strict && FLexer.TokenKind != dtkString)
            FLexer.Error("string expected after +");
        FJoined += FLexer.Token;
        FLexer.Next();
    }
    return FStrings.Keep(FJoined);
}

void TParser::ParseStringValue(TDfmProp& prop) {
    prop.Kind = pkString;
    prop.Value = ReadJoinedStrings(true);
}

// Only string items are kept; numbers and identifiers in a list are skipped.
void TParser::ParseList(TDfmProp& prop) {
    prop.Kind = pkList;
    FLexer.Next();
    FItems.clear();
    while (!IsSymbol(FLexer, ')')) {
        if (FLexer.TokenKind == dtkEof)
            FLexer.Error("unterminated list");
        if (FLexer.TokenKind != dtkString) {
            FLexer.Next();
            continue;
        }
        const int64_t line = FLexer.TokenLine;
        const size_t pos = FLexer.TokenPos;
        FItems.push_back({ReadJoinedStrings(false), line, pos});
    }
    FLexer.Next();
    auto* list = FStrings.Allocate<TDfmList>(1);
    auto* items = FStrings.Allocate<TDfmListItem>(FItems.size());
    std::uninitialized_copy(FItems.begin(), FItems.end(), items);
    prop.List = new (list) TDfmList{items, FItems.size()};
}

void TParser::ParseSet(TDfmProp& prop) {
    FJoined = "[";
    FLexer.Next();
    while (!IsSymbol(FLexer, ']')) {
        if (FLexer.TokenKind == dtkEof)
            FLexer.Error("unterminated set");
        FJoined += FLexer.Token;
        FLexer.Next();
    }
    FJoined += ']';
    prop.Value = FStrings.Keep(FJoined);
    FLexer.Next();
}

// Each "item" becomes a child node of the owner named after the collection property.
void TParser::ParseCollection(const TDfmProp& prop, TDfmObject& owner, int depth) {
    FLexer.Next();
    while (!IsSymbol(FLexer, '>')) {
        if (FLexer.TokenKind == dtkEof)
            FLexer.Error("unterminated collection");
        if (!IsKeyword(FLexer, "item")) {
            FLexer.Next();
            continue;
        }
        TDfmObject& item = AddChild(owner, depth + 1);
        item.Name = prop.Name;
        item.ClassName = "collection item";
        item.IsCollectionItem = true;
        FLexer.Next();
        ParseObjectBody(item, depth + 1);
    }
    FLexer.Next();
}

void TParser::ParsePropertyValue(TDfmProp& prop, TDfmObject& owner, int depth) {
    switch (FLexer.TokenKind) {
    case dtkEof:
        FLexer.Error("unexpected end of file in property value");
    case dtkIdentifier:
    case dtkNumber:
        prop.Value = FStrings.Keep(FLexer.Token);
        FLexer.Next();
        return;
    case dtkBinary:
        prop.Value = "{binary}";
        FLexer.Next();
        return;
    case dtkString:
        ParseStringValue(prop);
        return;
    case dtkSymbol:
        break;
    }
    if (IsSymbol(FLexer, '('))
        ParseList(prop);
    else if (IsSymbol(FLexer, '['))
        ParseSet(prop);
    else if (IsSymbol(FLexer, '<'))
        ParseCollection(prop, owner, depth);
    else {
        prop.Value = FStrings.Keep(FLexer.Token);
        FLexer.Next();
    }
}

// A value that only a lookup by name reads (no text) and that repeats its name: the first of a
// name is what a lookup finds, the last is what an ancestor's value gives way to, so a later
// repetition only replaces the one before it. A run of the same property costs two.
void TParser::ParseProperty(TDfmObject& node, std::vector<TDfmProp>& props, TPropIndex& index,
                            int depth) {
    TDfmProp& prop = props.emplace_back();
    prop.Name = FStrings.Keep(FLexer.Token);
    prop.Line = FLexer.TokenLine;
    prop.Pos = FLexer.TokenPos;
    FLexer.Next();
    if (!IsSymbol(FLexer, '='))
        HeaderError(FLexer, "\"=\" expected after property " + std::string(prop.Name), prop.Line,
                    ColumnAt(FLexer.Text, prop.Pos));
    FLexer.Next();
    ParsePropertyValue(prop, node, depth);
    // Until the index is built, only a value without text needs to know what came before it.
    if (prop.Kind != pkOther && !index.Built())
        return;
    const std::optional<TLatestProp> latest = index.Find(prop.Name);
    if (prop.Kind == pkOther && latest && latest->Repeat && props[latest->Index].Kind == pkOther) {
        props[latest->Index] = prop;
        props.pop_back();
        return;
    }
    index.Record(props.size() - 1, latest.has_value());
}

// Reads properties and nested objects up to and including the node's "end"; the root, which
// has no "end" of its own, ends with the text.
void TParser::ParseObjectBody(TDfmObject& node, int depth) {
    if (FOpen == FOpenProps.size())
        FOpenProps.emplace_back();
    std::vector<TDfmProp>& props = FOpenProps[FOpen++];
    props.clear();
    TPropIndex index(props);
    while (true) {
        if (FLexer.TokenKind == dtkEof) {
            if (!node.Parent)
                break;
            FLexer.Error("unexpected end of file (missing \"end\")");
        }
        if (FLexer.TokenKind != dtkIdentifier)
            FLexer.Error("identifier expected, got \"" + FLexer.Token + "\"");
        if (IsKeyword(FLexer, "end")) {
            FLexer.Next();
            break;
        }
        if (IsObjectKeyword(FLexer))
            ParseNestedObject(node, depth + 1);
        else
            ParseProperty(node, props, index, depth);
    }
    // A long run is handed over as it is: copying it to its size would need it twice meanwhile.
    if (props.size() > PropsMovedFrom)
        node.Props = std::move(props);
    else
        node.Props.assign(props.begin(), props.end());
    --FOpen;
}

} // namespace

TDfmTree NewDfmTree() {
    return TDfmTree(new TDfmObject, TDfmTreeDeleter{std::make_unique<TDfmStrings>()});
}

TDfmTree ParseDfm(std::string_view text) {
    TDfmTree root = NewDfmTree();
    TParser parser(text, *root.get_deleter().Strings);
    parser.Parse(*root);
    return root;
}

TDfmTextPlace PlaceInStringValue(std::string_view text, size_t pos, int64_t line, size_t offset) {
    std::vector<TDfmStringPiece> pieces;
    try {
        TLexer lexer(text, pos, line, pieces);
        while (lexer.TokenKind == dtkString) {
            if (offset < lexer.Token.size()) {
                auto piece = std::upper_bound(
                    pieces.begin(), pieces.end(), offset,
                    [](size_t at, const TDfmStringPiece& p) { return at < p.DecodedStart; });
                if (piece != pieces.begin()) {
                    --piece;
                    const size_t within = piece->CharacterCode ? 0 : offset - piece->DecodedStart;
                    return {piece->Line, piece->Pos + within};
                }
                break;
            }
            offset -= lexer.Token.size();
            lexer.Next();
            if (!IsSymbol(lexer, '+'))
                break;
            lexer.Next();
        }
    } catch (const EDfmParseError&) {
        // Not a string value after all: its start is the best place left.
    }
    return {line, pos};
}

TDfmTextPlace StringValuePlace(std::string_view text, const TDfmProp& prop) {
    std::vector<TDfmStringPiece> pieces;
    try {
        TLexer lexer(text, prop.Pos, prop.Line, pieces);
        lexer.Next();
        if (IsSymbol(lexer, '=')) {
            lexer.Next();
            if (lexer.TokenKind == dtkString)
                return {lexer.TokenLine, lexer.TokenPos};
        }
    } catch (const EDfmParseError&) {
        // The text is not the one the property was read from: its name is the best place left.
    }
    return {prop.Line, prop.Pos};
}
