#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names of sources and forms that a project file lists.

struct TListedName {
    // As the project file writes it.
    std::string Written;
    // With its XML references decoded: the name to resolve.
    std::string Name;
};

// The quoted names and the texts between tags that end in a source or form extension, in file
// order, then the entries of every ADDITIONAL="..." list (separated by ";" or ",").
std::vector<TListedName> ListedNames(std::string_view projectText);

// Decodes the character and entity references of XML text (&amp;, &#38;, &#x26;, ...).
std::string DecodeXmlEntities(std::string_view text);
