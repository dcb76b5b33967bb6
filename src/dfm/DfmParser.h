#pragma once

#include "dfm/DfmStrings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reader for the text form of form files (DFM): a tokenizer and a parser that builds a tree of
// objects and their properties.

enum TDfmTokenKind { dtkEof, dtkIdentifier, dtkNumber, dtkString, dtkSymbol, dtkBinary };

// Every lexical and syntax error of a form; what() reads "line N: message". Column is that of
// the property or object header the message names where it stands on that line, otherwise that
// of the token the reader stopped at; 1-based, in code points.
class EDfmParseError : public std::runtime_error {
public:
    EDfmParseError(const std::string& message, int64_t line, int column);
    int64_t Line;
    int Column;
};

// One run of a string token's decoded bytes that comes from one place of the text: a run of a
// quoted segment (byte for byte), a doubled quote, or a "#" character code.
struct TDfmStringPiece {
    size_t DecodedStart; // in the token
    size_t Pos;          // in the text
    int64_t Line;
    bool CharacterCode;
};

// Works on bytes. Names may hold well-formed UTF-8 letters of any script; outside strings, a
// byte-order mark separates like a blank and every other byte from 127 up is a one-byte symbol.
class TLexer {
public:
    // Reads the first token, so an error there is raised by the construction.
    explicit TLexer(std::string_view text);
    // Starts at pos, which is on line, and records where the decoded bytes of each string token
    // come from in pieces (emptied at each token).
    TLexer(std::string_view text, size_t pos, int64_t line, std::vector<TDfmStringPiece>& pieces);
    // At the end of the text it keeps yielding dtkEof.
    void Next();
    // Raises EDfmParseError at the current token.
    [[noreturn]] void Error(const std::string& msg) const;
    // 1-based, in code points.
    int TokenColumn() const;

    std::string_view Text;
    size_t Pos;   // 0-based index of the next unread byte
    int64_t Line; // line at Pos; only line feeds count
    TDfmTokenKind TokenKind;
    // Identifiers and numbers as written, strings decoded, binary blocks braces included.
    std::string Token;
    int64_t TokenLine;
    size_t TokenPos; // 0-based index of the token's first byte

private:
    void SkipWhitespace();
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    void ReadQuotedSegment();
    void ReadCharacterCode();
    void ReadBinary();
    size_t Utf8LetterLength(size_t pos) const;
    void AddPiece(size_t pos, bool characterCode);

    std::vector<TDfmStringPiece>* FPieces = nullptr;
};

enum TDfmPropKind : uint8_t { pkOther, pkString, pkList };

struct TDfmListItem {
    std::string_view Text;
    // Where the item's first string token stands in the text: line and byte index.
    int64_t Line;
    size_t Pos;
};

// The strings of a list, in the store of the tree (DfmStrings.h).
struct TDfmList {
    const TDfmListItem* Data;
    size_t Size;
};

// Small, as a large form holds millions of properties: the bytes of the name and value are in
// the store of the tree, and where a string value's first token stands is found again from Pos
// by StringValuePlace when a finding needs it.
struct TDfmProp {
    std::string_view Name;  // as written, dots included ("Items.Strings")
    std::string_view Value; // empty for lists and collections
    size_t Pos = 0;         // byte index of the name in the text
    // No text held in memory has more than 2^55 lines, so the kind fits beside the line.
    int64_t Line : 56 = 0;
    TDfmPropKind Kind : 8 = pkOther;
    const TDfmList* List = nullptr; // for a list

    // The strings of a list.
    std::span<const TDfmListItem> Items() const;
    // The value read as GetInt of TDfmObject reads it; def when malformed.
    int AsInt(int def) const;
    // True exactly for "True" in any ASCII case.
    bool AsBool() const;
};

// The keyword that opens an object. An inherited object stores only what differs from the
// same object of the ancestor form; an inline object is a frame placed on the form and stores
// only what differs from the frame's own form file.
enum TDfmObjectKind : uint8_t { dokObject, dokInherited, dokInline };

class TDfmObject {
public:
    TDfmObject() = default;
    // Frees the subtree without recursing, so no tree is too deep to free.
    ~TDfmObject();
    TDfmObject(const TDfmObject&) = delete;
    TDfmObject& operator=(const TDfmObject&) = delete;

    // In the store of the tree.
    std::string_view Name;      // for a collection item: the name of its collection property
    std::string_view ClassName; // "(inherited)" or "collection item" where none is written
    int64_t Line = 0;           // 0 for the synthetic root
    int Column = 0;             // of the header's keyword; 1-based, in code points
    bool IsCollectionItem = false;
    TDfmObjectKind Kind = dokObject;
    // Set by MergeAncestors (DfmInherit.h) only. Resolved: an inherited or inline object whose
    // ancestor was found and merged in, so that what the file leaves out is known. FromAncestor:
    // copied from the ancestor and not written in this file; its Line is that of the nearest
    // object that contains it and is written here.
    bool Resolved = false;
    bool FromAncestor = false;
    TDfmObject* Parent = nullptr;
    std::vector<TDfmProp> Props;
    std::vector<std::unique_ptr<TDfmObject>> Children;

    // The first own property of that name, ignoring ASCII case; nullptr when there is none.
    const TDfmProp* FindProp(std::string_view name) const;
    // Decimal or "$"/"x"/"0x" hex, "&" octal, "%" binary, optional sign; the low 32 bits of the
    // value. def when absent, malformed or beyond 64 bits.
    int GetInt(std::string_view name, int def) const;
    // True exactly for "True" in any ASCII case; def when absent.
    bool GetBool(std::string_view name, bool def) const;
    std::string GetStr(std::string_view name, const std::string& def) const;
};

// Frees a tree, then the store that keeps its strings and list items (DfmStrings.h). The store
// is held here, once for the whole tree, rather than in an object: a large form has millions.
struct TDfmTreeDeleter {
    std::unique_ptr<TDfmStrings> Strings;
    void operator()(TDfmObject* root) const { delete root; }
};

// A tree that owns its strings; a tree made from other trees keeps copies of theirs.
using TDfmTree = std::unique_ptr<TDfmObject, TDfmTreeDeleter>;

// A tree with an empty store: a root to build on.
TDfmTree NewDfmTree();

// "TPF0" at the start, or behind the 16-bit resource header that older IDEs write.
bool IsBinaryDfm(std::string_view content);

// Returns a synthetic root whose children are the top-level objects; raises EDfmParseError at
// the first error.
TDfmTree ParseDfm(std::string_view text);

// Where a decoded byte of a string value stands in the text it was parsed from. The value starts
// with the string token at pos, on line, and takes in the strings joined to it with "+"; offset
// counts its decoded bytes. A character written as a "#" code stands at its "#".
struct TDfmTextPlace {
    int64_t Line;
    size_t Pos;
};
TDfmTextPlace PlaceInStringValue(std::string_view text, size_t pos, int64_t line, size_t offset);
// Where the first string token of the string value of prop stands in the text prop was parsed
// from.
TDfmTextPlace StringValuePlace(std::string_view text, const TDfmProp& prop);
