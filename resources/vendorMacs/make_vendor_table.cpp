// Builds the vendor table from the IEEE OUI list in CSV form (Debian's ieee-data):
//   make_vendor_table oui.csv vendorMacs
// Each row "MA-L,001A2B,Name,Address" becomes the line "00:1A:2B<TAB>Name"; lines are
// sorted by key and a key listed twice keeps its first name. A missing list gives an
// empty table, so the build still works and every lookup answers "".
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The fields of one CSV record ("" quotes a field, a doubled quote is a quote). Quoted
// fields spanning lines are joined from the following lines of the stream.
std::vector<std::string> readRecord(std::istream &in, std::string line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted || !std::getline(in, line))
                break;
            fields.back() += ' ';
            i = size_t(-1);
            continue;
        }
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Control characters become spaces; blanks at both ends go.
std::string cleaned(const std::string &text)
{
    std::string out;
    for (unsigned char c : text)
        out += std::iscntrl(c) ? ' ' : char(c);
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// "001a2b" → "00:1A:2B"; empty when the text is not six hexadecimal digits.
std::string keyOf(const std::string &assignment)
{
    if (assignment.size() != 6)
        return {};
    std::string key;
    for (size_t i = 0; i < 6; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(assignment[i])))
            return {};
        if (i == 2 || i == 4)
            key += ':';
        key += char(std::toupper(static_cast<unsigned char>(assignment[i])));
    }
    return key;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_vendor_table OUI_CSV OUTPUT\n";
        return 2;
    }
    std::map<std::string, std::string> table;
    std::ifstream in(argv[1]);
    if (!in)
        std::cerr << "make_vendor_table: " << argv[1] << " not found; the vendor table is empty\n";
    std::string line;
    std::getline(in, line);   // the header
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = readRecord(in, line);
        if (fields.size() < 3)
            continue;
        const std::string key = keyOf(cleaned(fields[1]));
        const std::string name = cleaned(fields[2]);
        if (!key.empty() && !name.empty())
            table.emplace(key, name);
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (const auto &[key, name] : table)
        out << key << '\t' << name << '\n';
    return out ? 0 : 1;
}
