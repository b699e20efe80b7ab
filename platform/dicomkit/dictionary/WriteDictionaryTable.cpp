// Build-time helper: loads the data dictionary from the toolkit's text files, exactly as the
// toolkit does at run time, and writes it out as a C++ table that the layer installs instead
// of parsing the text at every start. Also writes the size of each file it came from, so that
// a process finding other files falls back to reading them.
//   write_dictionary_table <output file>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A C string literal of text, or nullptr; octal escapes keep every byte as it is.
std::string cLiteral(const char* text)
{
    if (text == nullptr)
        return "nullptr";
    std::string out = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c == '"' || *c == '\\' || *c < 0x20 || *c > 0x7e) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", *c);
            out += escaped;
        } else {
            out += static_cast<char>(*c);
        }
    }
    return out + "\"";
}

// Entries for one tag under several private creators come out of a bucket in the reverse of
// the order they went in: each such run is turned round, so that adding the rows in table
// order rebuilds the same buckets.
std::vector<const DcmDictEntry*> insertionOrder(DcmDataDictionary& dictionary)
{
    std::vector<const DcmDictEntry*> rows;
    for (DcmHashDictIterator it = dictionary.normalBegin(); it != dictionary.normalEnd(); ++it)
        rows.push_back(*it);
    for (size_t first = 0; first < rows.size();) {
        size_t end = first + 1;
        while (end < rows.size() && rows[end]->getGroup() == rows[first]->getGroup() &&
               rows[end]->getElement() == rows[first]->getElement())
            ++end;
        std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    for (DcmDictEntryListIterator it = dictionary.repeatingBegin(); it != dictionary.repeatingEnd(); ++it)
        rows.push_back(*it);
    return rows;
}

// Every entry as the dictionary lists them, the plain tags then the repeating ones.
std::vector<std::string> listing(DcmDataDictionary& dictionary);

// True when the rows, added in order to a dictionary with the toolkit's start, list as the
// text files' dictionary does.
bool rebuildsTheSame(DcmDataDictionary& dictionary, const std::vector<const DcmDictEntry*>& rows)
{
    DcmDataDictionary rebuilt(OFTrue, OFFalse);
    for (const DcmDictEntry* row : rows)
        rebuilt.addEntry(new DcmDictEntry(*row));
    return listing(rebuilt) == listing(dictionary);
}

std::string text(const char* value)
{
    return value == nullptr ? std::string("\x01null") : std::string(value);
}

std::vector<std::string> listing(DcmDataDictionary& dictionary)
{
    std::vector<std::string> rows;
    const auto add = [&rows](const DcmDictEntry& e) {
        std::ostringstream row;
        row << e.getGroup() << ',' << e.getElement() << ',' << e.getUpperGroup() << ',' << e.getUpperElement() << ','
            << e.getEVR() << ',' << e.getGroupRangeRestriction() << ',' << e.getElementRangeRestriction() << ','
            << e.getVMMin() << ',' << e.getVMMax() << ',' << text(e.getTagName()) << ',' << text(e.getStandardVersion())
            << ',' << text(e.getPrivateCreator());
        rows.push_back(row.str());
    };
    for (DcmHashDictIterator it = dictionary.normalBegin(); it != dictionary.normalEnd(); ++it)
        add(**it);
    rows.emplace_back("--");
    for (DcmDictEntryListIterator it = dictionary.repeatingBegin(); it != dictionary.repeatingEnd(); ++it)
        add(**it);
    return rows;
}

void writeEntry(std::ostream& out, const DcmDictEntry& e)
{
    out << "    {" << e.getGroup() << ", " << e.getElement() << ", " << e.getUpperGroup() << ", "
        << e.getUpperElement() << ", " << static_cast<int>(e.getEVR()) << ", "
        << static_cast<int>(e.getGroupRangeRestriction()) << ", " << static_cast<int>(e.getElementRangeRestriction())
        << ", " << e.getVMMin() << ", " << e.getVMMax() << ", " << cLiteral(e.getTagName()) << ", "
        << cLiteral(e.getStandardVersion()) << ", " << cLiteral(e.getPrivateCreator()) << "},\n";
}

// The files of the toolkit's default dictionary path with their sizes in bytes.
bool writeSources(std::ostream& out)
{
    std::stringstream paths(DCM_DICT_DEFAULT_PATH);
    std::string path;
    out << "const DictionarySource kDictionarySources[] = {\n";
    while (std::getline(paths, path, ENVIRONMENT_PATH_SEPARATOR)) {
        struct stat info{};
        if (path.empty())
            continue;
        if (stat(path.c_str(), &info) != 0) {
            std::fprintf(stderr, "write_dictionary_table: %s is missing\n", path.c_str());
            return false;
        }
        out << "    {" << cLiteral(path.c_str()) << ", " << static_cast<long long>(info.st_size) << "},\n";
    }
    out << "};\n\n";
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_dictionary_table <output file>\n");
        return 2;
    }
    // Built the way the toolkit builds its global one, from the default path.
    unsetenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    DcmDataDictionary dictionary(OFTrue, OFTrue);
    if (!dictionary.isDictionaryLoaded()) {
        std::fprintf(stderr, "write_dictionary_table: the toolkit's dictionary did not load\n");
        return 1;
    }
    std::ostringstream out;
    out << "// Written at build time by write_dictionary_table from the toolkit's dictionary files.\n\n";
    if (!writeSources(out))
        return 1;
    const std::vector<const DcmDictEntry*> rows = insertionOrder(dictionary);
    if (!rebuildsTheSame(dictionary, rows)) {
        std::fprintf(stderr, "write_dictionary_table: the table would not rebuild the same dictionary\n");
        return 1;
    }
    out << "const DictionaryRow kDictionaryRows[] = {\n";
    for (const DcmDictEntry* row : rows)
        writeEntry(out, *row);
    out << "};\n";
    // Rewritten only when it changed, so that a rebuild compiles nothing new.
    std::ifstream previous(argv[1], std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(previous)), std::istreambuf_iterator<char>());
    if (old == out.str())
        return 0;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file.good() ? 0 : 1;
}
