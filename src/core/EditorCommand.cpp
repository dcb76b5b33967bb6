#include "core/EditorCommand.h"

#include <algorithm>
#include <utility>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::vector<std::string> SplitCommandLine(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : command) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (IsBlank(c)) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Expands the placeholders in one pass, so that a file name holding "%l" stays as it is.
std::string Expand(const std::string& word, const std::string& file, const std::string& line,
                   bool& usedFile) {
    std::string result;
    for (size_t i = 0; i < word.size(); ++i) {
        const char next = i + 1 < word.size() ? word[i + 1] : 0;
        if (word[i] != '%' || (next != 'f' && next != 'l' && next != '%')) {
            result += word[i];
            continue;
        }
        if (next == 'f') {
            result += file;
            usedFile = true;
        } else {
            result += next == 'l' ? line : "%";
        }
        ++i;
    }
    return result;
}
} // namespace

std::vector<std::string> EditorArguments(const std::string& command, const std::string& file,
                                         int64_t line) {
    std::vector<std::string> arguments = SplitCommandLine(command);
    if (arguments.empty())
        return arguments;
    const std::string lineText = std::to_string(std::max<int64_t>(line, 1));
    bool usedFile = false;
    for (std::string& argument : arguments)
        argument = Expand(argument, file, lineText, usedFile);
    if (!usedFile)
        arguments.push_back(file);
    return arguments;
}
