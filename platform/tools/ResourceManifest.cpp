/*
 * Turns manifest text into a list of resource entries, stopping at the first bad line.
 * parse_resource_manifest cuts the text into lines, skips blanks and comments, and looks for
 * duplicate ids and names across lines. parse_line handles one line, drawing type, id, name and
 * source in that order from a LineReader, whose position moves forward with each token. The
 * helpers put a bare reason into error, and the line number is added at the top level. File
 * sources are located here but not read.
 */
#include "ResourceManifest.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

// Reads the tokens of one line.
class LineReader
{
public:
    // Keeps a reference, so the line must outlive the reader.
    explicit LineReader(const std::string& line) : m_line(line) {}

    bool AtEnd()
    {
        SkipSpace();
        return m_position >= m_line.size();
    }

    // A bare word: up to the next blank.
    bool Word(std::string* word)
    {
        // Stops only at a blank, so a quote character inside stays part of the word. An empty
        // result means the line had ended.
        SkipSpace();
        size_t start = m_position;
        while (m_position < m_line.size() && !IsSpace(m_line[m_position]))
            m_position++;
        *word = m_line.substr(start, m_position - start);
        return !word->empty();
    }

    // Text between quote characters, with \<quote> and \\ unescaped.
    bool Quoted(char quote, std::string* text, std::string* error)
    {
        SkipSpace();
        if (m_position >= m_line.size() || m_line[m_position] != quote) {
            *error = std::string("expected ") + quote;
            return false;
        }
        m_position++;
        text->clear();
        while (m_position < m_line.size()) {
            char c = m_line[m_position++];
            if (c == quote)
                return true;
            // A backslash escapes only the quote in use or another backslash. Before any other
            // character it is kept, so a\n stays three characters.
            if (c == '\\' && m_position < m_line.size() &&
                (m_line[m_position] == quote || m_line[m_position] == '\\'))
                c = m_line[m_position++];
            text->push_back(c);
        }
        *error = std::string("missing closing ") + quote;
        return false;
    }

    // Shows the next token's first character without consuming it, which lets callers choose
    // between a quoted and a bare form. The NUL given at the end of the line matches neither
    // quote.
    char Peek()
    {
        SkipSpace();
        return m_position < m_line.size() ? m_line[m_position] : '\0';
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    void SkipSpace()
    {
        while (m_position < m_line.size() && IsSpace(m_line[m_position]))
            m_position++;
    }

    const std::string& m_line;
    size_t m_position = 0;
};

// Accepts a word only if all of it is a number from low to high, both included; 12x fails because
// parsing stops at the x. On failure value is left untouched.
bool parse_number(const std::string& word, int64 low, int64 high, int64* value)
{
    if (word.empty())
        return false;
    // strtoll reports overflow through errno but never clears it, so it must be zero beforehand.
    errno = 0;
    char* end = nullptr;
    long long parsed = strtoll(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

bool parse_type(LineReader& reader, type_code* type, std::string* error)
{
    if (reader.Peek() == '\'') {
        std::string code;
        if (!reader.Quoted('\'', &code, error))
            return false;
        // Counts bytes after unescaping. The first one becomes the highest byte of the type, so
        // 'MIMS' gives 0x4d494d53.
        if (code.size() != 4) {
            *error = "a type code has four characters";
            return false;
        }
        *type = static_cast<type_code>(static_cast<uint8>(code[0])) << 24 |
                static_cast<type_code>(static_cast<uint8>(code[1])) << 16 |
                static_cast<type_code>(static_cast<uint8>(code[2])) << 8 |
                static_cast<type_code>(static_cast<uint8>(code[3]));
        return true;
    }
    std::string word;
    int64 value = 0;
    if (!reader.Word(&word) || !parse_number(word, 0, UINT32_MAX, &value)) {
        *error = "expected a type code such as 'ICON' or a number";
        return false;
    }
    *type = static_cast<type_code>(value);
    return true;
}

// An absolute path is tried alone, without the folders. Otherwise the first folder holding a
// regular file of that name wins, and a directory of that name is passed over.
bool find_file(const std::string& path, const std::vector<std::string>& folders, std::string* found)
{
    struct stat info;
    if (!path.empty() && path[0] == '/') {
        *found = path;
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + path;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            *found = candidate;
            return true;
        }
    }
    return false;
}

bool parse_line(const std::string& line, const std::vector<std::string>& folders,
                manifest_entry* entry, std::string* error)
{
    LineReader reader(line);
    if (!parse_type(reader, &entry->type, error))
        return false;
    std::string word;
    int64 id = 0;
    if (!reader.Word(&word) || !parse_number(word, INT32_MIN, INT32_MAX, &id)) {
        *error = "expected a 32-bit id";
        return false;
    }
    entry->id = static_cast<int32>(id);
    if (!reader.Quoted('"', &entry->name, error))
        return false;
    if (entry->name.size() >= 256 || entry->name.find('\0') != std::string::npos) {
        *error = "a name has fewer than 256 bytes and no NUL";
        return false;
    }

    if (reader.Peek() != '"') {
        if (!reader.Word(&word) || word != "text") {
            *error = "expected a quoted file or text \"...\"";
            return false;
        }
        std::string text;
        if (!reader.Quoted('"', &text, error))
            return false;
        entry->text.assign(text.begin(), text.end());
        // The NUL belongs to the resource, so text "" yields one byte, not none.
        entry->text.push_back(0);
    } else {
        std::string path;
        if (!reader.Quoted('"', &path, error))
            return false;
        if (!find_file(path, folders, &entry->file)) {
            *error = "no file \"" + path + "\"";
            return false;
        }
    }
    if (!reader.AtEnd()) {
        *error = "unexpected text after the source";
        return false;
    }
    return true;
}

} // namespace

// Clears entries first. On failure the entries from lines before the bad one remain, so callers
// must go by the return value.
bool parse_resource_manifest(const std::string& text, const std::vector<std::string>& folders,
                             std::vector<manifest_entry>* entries, std::string* error)
{
    entries->clear();
    std::set<std::pair<type_code, int32>> ids;
    std::set<std::pair<type_code, std::string>> names;
    size_t start = 0;
    for (int number = 1; start < text.size(); number++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // One past the newline. For a last line without one this is text.size() + 1, which ends
        // the loop.
        start = end + 1;

        size_t first = line.find_first_not_of(" \t\r");
        // Skipped lines still advance number, so reported numbers match the manifest.
        if (first == std::string::npos || line[first] == '#')
            continue;
        manifest_entry entry;
        entry.line = number;
        std::string reason;
        if (!parse_line(line, folders, &entry, &reason)) {
            *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        if (!ids.insert({entry.type, entry.id}).second) {
            *error = "line " + std::to_string(number) + ": type and id used twice";
            return false;
        }
        // Empty names stay out of the set, so several resources of one type may go unnamed.
        if (!entry.name.empty() && !names.insert({entry.type, entry.name}).second) {
            *error = "line " + std::to_string(number) + ": type and name used twice";
            return false;
        }
        entries->push_back(std::move(entry));
    }
    return true;
}
