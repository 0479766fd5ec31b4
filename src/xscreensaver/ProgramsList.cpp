// Editing the "programs:" list of a user's XScreenSaver settings file in place: the
// file is split into lines, the list found among its resources, and its entries
// read as XScreenSaver reads them. An entry is added after the last one, in the
// layout XScreenSaver's settings program writes, and taken out with its own line,
// so that every other byte of the file stays as it was.
#include "ProgramsList.h"

#include <vector>

namespace {

constexpr std::string_view kKey = "programs";
// An entry ends with a backslash and an "n", written as such in the file.
constexpr std::string_view kEntryEnd = "\\n";
constexpr char kContinuation = '\\';
constexpr std::string_view kModuleName = "zenuva";

// The layout XScreenSaver's settings program writes: the key on a line of its own,
// and each entry indented by four tabs with its end marker further right.
constexpr std::string_view kKeyLine = "programs:\t\t\t\t\t\t\t\t      \\\n";
constexpr std::string_view kEntryIndent = "\t\t\t\t";
constexpr std::string_view kEntryPadding = "\t\t\t\t    ";

constexpr std::string_view kNewFileHeader =
    "# XScreenSaver Preferences File\n"
    "# Made by zenuva-xscreensaver to add Zenuva to the display modules. XScreenSaver\n"
    "# adds its own modules after this list, and its defaults hold for every other\n"
    "# setting until xscreensaver-settings writes them here.\n"
    "\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlankText(std::string_view text) { return TrimBlanks(text).empty(); }

// A line of the file: its bytes from begin up to end, where its line end (or the
// end of the file) is.
struct Line {
    size_t begin;
    size_t end;
};

// A line ending in a backslash goes on in the next line.
bool LineContinues(std::string_view text, const Line& line) {
    return line.end > line.begin && text[line.end - 1] == kContinuation;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({begin, end});
        begin = end + 1;
    }
    return lines;
}

// What an entry says about itself.
struct EntryKind {
    bool zenuva = false;
    bool disabled = false;
    bool malformed = false;
};

// An entry is [-] [visual:] ["name"] program arguments...
EntryKind ClassifyEntry(std::string_view entry) {
    EntryKind kind;
    entry = TrimBlanks(entry);
    if (!entry.empty() && entry.front() == '-') {
        kind.disabled = true;
        entry = TrimBlanks(entry.substr(1));
    }
    const auto firstWord = [](std::string_view text) {
        size_t end = 0;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        return text.substr(0, end);
    };
    if (const std::string_view word = firstWord(entry); word.size() > 1 && word.back() == ':') {
        entry = TrimBlanks(entry.substr(word.size()));
    }
    if (!entry.empty() && entry.front() == '"') {
        const size_t close = entry.find('"', 1);
        if (close == std::string_view::npos) {
            kind.malformed = true;
            return kind;
        }
        entry = TrimBlanks(entry.substr(close + 1));
    }
    std::string_view program = firstWord(entry);
    if (const size_t slash = program.rfind('/'); slash != std::string_view::npos) {
        program.remove_prefix(slash + 1);
    }
    kind.zenuva = program == kModuleName;
    return kind;
}

// One entry of the list: where its text lies in the file, and the lines it spans.
struct Entry {
    size_t begin;         // its first byte that is not blank
    size_t end;           // one past its last byte that is not blank
    size_t separatorEnd;  // one past its end marker, or end when it has none
    size_t firstLine;
    size_t lastLine;
    EntryKind kind;
};

struct ProgramsList {
    size_t keyLine;
    size_t lastLine;
    std::vector<Entry> entries;
};

struct ParsedFile {
    std::vector<Line> lines;
    std::optional<ProgramsList> list;
    std::string problem;
};

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParsedFile Parse() {
        ParsedFile parsed;
        parsed.lines = SplitLines(text_);
        if (text_.find('\0') != std::string_view::npos) {
            parsed.problem = "it is not a text file";
            return parsed;
        }
        const auto& lines = parsed.lines;
        for (size_t first = 0; first < lines.size();) {
            size_t last = first;
            while (Continues(lines[last]) && last + 1 < lines.size())
                ++last;
            if (const auto colon = KeyColon(lines[first])) {
                if (parsed.list) {
                    parsed.problem = "it has more than one \"programs:\" list";
                    return parsed;
                }
                parsed.list = ReadList(lines, first, last, *colon + 1, parsed.problem);
                if (!parsed.problem.empty()) return parsed;
            }
            first = last + 1;
        }
        return parsed;
    }

  private:
    bool Continues(const Line& line) const { return LineContinues(text_, line); }

    // Where the colon after the key "programs" is, when the line starts that list.
    std::optional<size_t> KeyColon(const Line& line) const {
        const std::string_view content = text_.substr(line.begin, line.end - line.begin);
        const size_t colon = content.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        if (TrimBlanks(content.substr(0, colon)) != kKey) return std::nullopt;
        return line.begin + colon;
    }

    // The entries of the list in lines first to last, its value starting at
    // valueBegin. A line's continuation mark is not part of the value.
    ProgramsList ReadList(const std::vector<Line>& lines, size_t first, size_t last,
                          size_t valueBegin, std::string& problem) const {
        ProgramsList list{first, last, {}};
        std::optional<Entry> open;
        std::string openText;
        const auto close = [&](size_t separatorEnd) {
            if (open) {
                open->separatorEnd = separatorEnd;
                open->kind = ClassifyEntry(openText);
                if (open->kind.malformed) {
                    problem = "an entry of its \"programs:\" list has a \" without its pair";
                }
                list.entries.push_back(*open);
            }
            open.reset();
            openText.clear();
        };
        for (size_t i = first; i <= last; ++i) {
            const size_t begin = i == first ? valueBegin : lines[i].begin;
            const size_t end = lines[i].end - (Continues(lines[i]) ? 1 : 0);
            for (size_t at = begin; at < end; ++at) {
                if (text_.substr(at, kEntryEnd.size()) == kEntryEnd && at + 1 < end) {
                    close(at + kEntryEnd.size());
                    ++at;
                    continue;
                }
                openText += text_[at];
                if (IsBlank(text_[at])) continue;
                if (!open) open = Entry{at, at, at, i, i, {}};
                open->end = at + 1;
                open->lastLine = i;
            }
        }
        if (open) close(open->end);
        return list;
    }

    std::string_view text_;
};

ParsedFile Parse(std::string_view text) { return Parser(text).Parse(); }

std::string EntryLine(std::string_view command) {
    std::string line(kEntryIndent);
    line += command;
    line += kEntryPadding;
    line += kEntryEnd;
    return line;
}

// A list of just this entry, in the settings program's layout, ended by a blank
// line.
std::string ListOf(std::string_view command) {
    std::string list(kKeyLine);
    list += EntryLine(command);
    list += kContinuation;
    list += "\n\n";
    return list;
}

ListEdit Unreadable(std::string_view file, std::string problem) {
    return {ListOutcome::Unreadable, std::string(file), std::move(problem)};
}

// Takes one entry out: with its lines where it has them to itself, else just its
// text and end marker. When its line ended the list, the line before it ends the
// list now, and loses its continuation mark.
void Erase(std::string& text, const ParsedFile& parsed, const Entry& entry) {
    const auto& lines = parsed.lines;
    const Line& first = lines[entry.firstLine];
    const Line& last = lines[entry.lastLine];
    std::string_view after(text);
    after = after.substr(entry.separatorEnd, last.end - entry.separatorEnd);
    if (LineContinues(text, last)) after.remove_suffix(1);
    const bool ownsItsLines =
        entry.firstLine != parsed.list->keyLine &&
        IsBlankText(std::string_view(text).substr(first.begin, entry.begin - first.begin)) &&
        IsBlankText(after);
    if (!ownsItsLines) {
        text.erase(entry.begin, entry.separatorEnd - entry.begin);
        return;
    }
    const bool endedTheList = !LineContinues(text, last);
    text.erase(first.begin, std::min(last.end + 1, text.size()) - first.begin);
    if (endedTheList) {
        const Line& before = lines[entry.firstLine - 1];
        if (LineContinues(text, before)) text.erase(before.end - 1, 1);
    }
}

}  // namespace

ListEdit AddToProgramsList(const std::optional<std::string_view>& file, std::string_view command) {
    if (!file) {
        std::string text(kNewFileHeader);
        text += ListOf(command);
        return {ListOutcome::Added, std::move(text), {}};
    }
    const ParsedFile parsed = Parse(*file);
    if (!parsed.problem.empty()) return Unreadable(*file, parsed.problem);

    std::string text(*file);
    if (!parsed.list) {
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += ListOf(command);
        return {ListOutcome::Added, std::move(text), {}};
    }
    const ProgramsList& list = *parsed.list;
    bool disabledOnly = false;
    for (const Entry& entry : list.entries) {
        if (!entry.kind.zenuva) continue;
        if (!entry.kind.disabled) return {ListOutcome::AlreadyListed, std::move(text), {}};
        disabledOnly = true;
    }
    if (disabledOnly) return {ListOutcome::Disabled, std::move(text), {}};

    // The new entry goes on a line of its own after the line of the last entry.
    size_t anchor = list.keyLine;
    size_t shift = 0;
    if (!list.entries.empty()) {
        const Entry& last = list.entries.back();
        anchor = last.lastLine;
        if (last.separatorEnd == last.end) {
            // The last entry has no end marker: it gets one, or the new entry
            // would become part of it.
            std::string marker(" ");
            marker += kEntryEnd;
            text.insert(last.end, marker);
            shift = marker.size();
        }
    }
    const Line& line = parsed.lines[anchor];
    const bool continues = LineContinues(*file, line);
    const size_t at = line.end + shift;
    std::string insertion;
    // A line that ended the list continues now, into the new entry's line.
    if (!continues) insertion += kContinuation;
    insertion += '\n';
    insertion += EntryLine(command);
    if (continues) insertion += kContinuation;
    if (at == text.size()) insertion += '\n';
    text.insert(at, insertion);
    return {ListOutcome::Added, std::move(text), {}};
}

ListEdit RemoveFromProgramsList(std::string_view file) {
    std::string text(file);
    bool removed = false;
    // One entry at a time, reading the list afresh after each.
    for (;;) {
        const ParsedFile parsed = Parse(text);
        if (!parsed.problem.empty()) return Unreadable(file, parsed.problem);
        if (!parsed.list) break;
        const Entry* zenuva = nullptr;
        for (const Entry& entry : parsed.list->entries) {
            if (entry.kind.zenuva) {
                zenuva = &entry;
                break;
            }
        }
        if (!zenuva) break;
        Erase(text, parsed, *zenuva);
        removed = true;
    }
    return {removed ? ListOutcome::Removed : ListOutcome::NotListed, std::move(text), {}};
}
