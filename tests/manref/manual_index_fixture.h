// Builds the text of a local manual file with an id block: the opening
// marker line, the header line (count, date, column widths), one fixed-column
// line per entry and the end marker line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace manual_index_fixture {

struct entry {
    std::string id;
    std::string secno;
    std::string title;
};

inline std::string padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

inline std::string header_line(int count, int date, int id_width = 20, int secno_width = 12,
                               int text_width = 70)
{
    char line[64];
    std::snprintf(line, sizeof line, "%4d  %8d  %2d  %2d  %2d", count, date, id_width, secno_width,
                  text_width);
    return line;
}

inline std::string entry_line(const entry& e) { return padded(e.id, 20) + padded(e.secno, 12) + e.title; }

// A manual file whose id block states count and date and holds the entries.
inline std::string index_file(int count, int date, const std::vector<entry>& entries)
{
    std::string text = "<html><head><title>Manual</title></head>\n<!-- BeginHelpIDs -->\n";
    text += header_line(count, date) + "\n";
    for (const entry& e : entries) text += entry_line(e) + "\n";
    return text + "<!-- EndHelpIDs -->\n<body>...</body></html>\n";
}

// Entries 1 to n - 1 with ids of their own, then the given entry at n.
inline std::vector<entry> entries_with_at(int n, const entry& at)
{
    std::vector<entry> entries;
    for (int i = 1; i < n; ++i) entries.push_back({"other" + std::to_string(i), "1." + std::to_string(i), "Other"});
    entries.push_back(at);
    return entries;
}

}  // namespace manual_index_fixture
