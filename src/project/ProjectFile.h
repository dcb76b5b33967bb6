#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names of sources, forms and projects that a project or project group file lists.

struct TListedName {
    // As the project file writes it.
    std::string Written;
    // With its XML references decoded: the name to resolve.
    std::string Name;
};

enum class TProjectFormat {
    // .cbproj, .cppproj and any file of no known shape: the names of ListedNames.
    Listing,
    // The C++Builder formats that never list headers: the XML .bpr/.bpk of versions 5 and 6,
    // the make-style .bpr/.bpk/.mak of versions 3 and 4, and .bdsproj.
    Builder,
    // A project group: .bpg (make-style), .groupproj (MSBuild) or .bdsgroup.
    Group,
};

struct TProjectEntries {
    TProjectFormat Format = TProjectFormat::Listing;
    // The main source, whose USEFORM/USEUNIT/USEFILE lines name further units.
    std::optional<TListedName> MainSource;
    // Object files ("Sub\Unit1.obj"), each standing for the unit source of the same name.
    std::vector<TListedName> ObjectFiles;
    // Sources, forms and headers listed by their own names, in file order.
    std::vector<TListedName> Files;
    // The projects of a group, in the group's order.
    std::vector<TListedName> Projects;
    // Targets of a make-style group for which no rule names a project file.
    std::vector<std::string> TargetsWithoutProject;
};

// Reads what a project or group file lists; the format is told by the text, not the file name.
// Items of a value list that are a macro alone ("$(RESFILES)") are left out.
TProjectEntries ReadProjectEntries(std::string_view projectText);

// The quoted names and the texts between tags that end in a source or form extension, in file
// order, then the entries of every ADDITIONAL="..." list (separated by ";" or ",").
std::vector<TListedName> ListedNames(std::string_view projectText);

// The sources, forms and headers that the USEFORM, USEUNIT, USEFILE (and USE(..., File)) lines of
// a main source name, in file order.
std::vector<TListedName> MainSourceUnits(std::string_view mainSourceText);

// Whether a name ends in one of the extensions a project entry is taken by: .cpp .cc .cxx .c .h
// .hpp .dfm (any letter case).
bool HasListedExtension(std::string_view name);

// Decodes the character and entity references of XML text (&amp;, &#38;, &#x26;, ...).
std::string DecodeXmlEntities(std::string_view text);
