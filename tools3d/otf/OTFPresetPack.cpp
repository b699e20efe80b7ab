/*
 * Pack joins the preset files of all categories into one data file without separators and writes a
 * CSV report of their sizes; Unpack cuts the data apart again by that report. The order of
 * Members() ties the two together: size i in the report belongs to member i, and nothing in the
 * data marks where a member starts. Pack goes by the files it finds in the folders, while
 * ReadReport accepts only a report that lists exactly the members of the table, in its order.
 */
#include "otf/OTFPresetPack.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace otfpresetpack {

namespace {

namespace fs = std::filesystem;

// Pack visits the folders in this order, so it has to match the order of the categories in
// MakeMembers.
const char* const kCategoryOrder[] = {"CT", "CT Angio", "CT BAS", "CT Bone", "CT Cardiac", "CT Colon", "MR", "MR Angio"};

std::vector<Member> MakeMembers()
{
    // The names in a row stand in ascending order because PresetFiles sorts what it finds. A name
    // added out of order would make ReadReport refuse the report of a complete folder.
    const std::vector<std::pair<const char*, std::vector<const char*>>> table = {
        {"CT", {"CHEST_1(D)", "CHEST_2(D)", "CHEST_3(D)", "CHEST_4(D)", "CHEST_5(D)", "GASTRO_1(D)", "GASTRO_2(D)",
                "GASTRO_3(D)", "HEPATOBILIARY(D)"}},
        {"CT Angio", {"ABDOMINAL_1(D)", "ABDOMINAL_2(D)", "ABDOMINAL_3(D)", "ABDOMINAL_4(D)", "ABDOMINAL_5(D)",
                      "ABDOMINAL_6(D)", "CTA_1(D)", "CTA_2(D)", "CTA_3(D)", "CTA_4(D)", "CTA_5(D)",
                      "LE_Opacity_10(D)", "LE_Opacity_30(D)", "LE_Opacity_50(D)", "LOW_EXT_A_1(D)", "LOW_EXT_A_2(D)",
                      "LOW_EXT_A_3(D)", "LOW_EXT_A_4(D)", "LOW_EXT_A_5(D)", "LOW_EXT_A_6(D)", "NECK_1(D)",
                      "NECK_2(D)", "NECK_STENT(D)"}},
        {"CT BAS", {"BRAIN_1(D)", "BRAIN_2(D)", "BRAIN_3(D)", "BRAIN_4(D)", "BRAIN_UN_1(D)", "BRAIN_UN_2(D)"}},
        {"CT Bone", {"ANKLE(D)", "BONE_GENERAL_1(D)", "BONE_GENERAL_2(D)", "BONE_GENERAL_3(D)", "BONE_SCREW(D)",
                     "C_SPINE(D)", "FACIAL_BONE_1(D)", "FACIAL_BONE_2(D)", "FACIAL_BONE_3(D)", "HAND(D)",
                     "HEAD_BONE_UN_1(D)", "HEAD_BONE_UN_2(D)", "KNEE(D)", "MUSCLE_TENDON(D)"}},
        {"CT Cardiac", {"CORONARY_1(D)", "CORONARY_2(D)", "CORONARY_4(D)", "CORONARY_5(D)", "CORONARY_6(D)",
                        "CORONARY_UN_1(D)", "CORONARY_UN_2(D)", "INTRA_VENTRICLE(D)"}},
        {"CT Colon", {"COLON_1(D)", "COLON_2(D)", "COLON_3(D)"}},
        {"MR", {"BRAIN_1(D)", "BRAIN_2(D)", "BRAIN_3(D)"}},
        {"MR Angio", {"MRA_1(D)", "MRA_2(D)", "MRA_3(D)", "MRA_4(D)"}},
    };
    std::vector<Member> out;
    for (const auto& [category, names] : table)
        for (const char* name : names)
            out.push_back({category, std::string(name) + ".pst"});
    return out;
}

std::vector<fs::path> PresetFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code overloads a missing category folder gives an empty list instead of an
    // exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".pst" && it->is_regular_file(error))
            files.push_back(it->path());
    // Directory iteration has no specified order; sorting makes the pack's order repeatable and
    // equal to the table's.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

const std::vector<const char*>& Categories()
{
    static const std::vector<const char*> categories(std::begin(kCategoryOrder), std::end(kCategoryOrder));
    return categories;
}

const std::vector<Member>& Members()
{
    static const std::vector<Member> members = MakeMembers();
    return members;
}

bool Pack(const std::string& root, const std::string& folder)
{
    std::error_code error;
    // Tested before the output files are opened, so a wrong root does not truncate an earlier
    // pack.
    if (root.empty() || !fs::is_directory(root, error))
        return false;
    std::ofstream pack(fs::path(folder) / "PRESET_OTF.dat", std::ios::binary | std::ios::trunc);
    std::ofstream report(fs::path(folder) / "PRESET_OTF.csv", std::ios::trunc);
    if (!pack || !report)
        return false;
    std::int64_t total = 0;
    // -1 means that no byte was packed yet. It is outside 0 to 255, so ReadReport refuses the
    // report of an empty pack.
    int first = -1;
    int last = -1;
    for (const char* category : Categories()) {
        int count = 0;
        for (const fs::path& file : PresetFiles(fs::path(root) / category)) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that is empty or cannot be read gets no member line and is not counted, which
            // leaves the report one member short for ReadReport.
            if (bytes.empty())
                continue;
            pack.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // The cast keeps the value in 0 to 255; as a signed char, a byte of 0xFF would become
            // -1 and look like no byte at all.
            if (first < 0)
                first = static_cast<unsigned char>(bytes.front());
            last = static_cast<unsigned char>(bytes.back());
            total += static_cast<std::int64_t>(bytes.size());
            report << "member," << category << "," << file.filename().string() << "," << bytes.size() << "\n";
            ++count;
        }
        report << "count," << category << "," << count << "\n";
    }
    report << "total," << total << "\nfirst," << first << "\nlast," << last << "\n";
    // Both are closed before the check so that a failed flush counts as a failure too.
    pack.close();
    report.close();
    return !pack.fail() && !report.fail();
}

bool ReadReport(const std::string& path, Report& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    Report read;
    const std::vector<Member>& members = Members();
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream words(line);
        for (std::string field; std::getline(words, field, ',');)
            fields.push_back(field);
        // Only member, first and last lines are used; the count and total lines match neither
        // branch and are passed over.
        if (fields.size() == 4 && fields[0] == "member") {
            // The number of sizes accepted so far is the index of the member expected next, so the
            // first member line has to name CT and CHEST_1(D).pst. The category is compared as
            // well because BRAIN_1(D).pst occurs under both CT BAS and MR.
            const std::size_t at = read.sizes.size();
            if (at >= members.size() || fields[1] != members[at].category || fields[2] != members[at].file)
                return false;
            read.sizes.push_back(std::atoll(fields[3].c_str()));
            // atoll gives 0 for text that is no number, so this refuses such a field along with
            // zero and negative sizes.
            if (read.sizes.back() <= 0)
                return false;
        } else if (fields.size() == 2 && (fields[0] == "first" || fields[0] == "last")) {
            (fields[0] == "first" ? read.first : read.last) = std::atoi(fields[1].c_str());
        }
    }
    // The loop catches a wrong or surplus member; comparing the counts catches a report that ends
    // early.
    if (read.sizes.size() != members.size() || read.first < 0 || read.first > 255 || read.last < 0 || read.last > 255)
        return false;
    out = std::move(read);
    return true;
}

bool Unpack(const std::string& packPath, const std::string& reportPath, const std::string& root)
{
    Report report;
    if (root.empty() || !ReadReport(reportPath, report))
        return false;
    std::ifstream pack(packPath, std::ios::binary);
    if (!pack)
        return false;
    pack.seekg(0, std::ios::end);
    const std::int64_t length = pack.tellg();
    if (length <= 0)
        return false;
    // The sizes have to use up the pack exactly: 100 and 50 against a length of 160 would leave
    // 10, and the pack is refused. This and the two byte checks come before any folder is made, so
    // a report that does not match its pack changes nothing under root.
    std::int64_t rest = length;
    for (std::int64_t size : report.sizes)
        rest -= size;
    char firstByte = 0;
    char lastByte = 0;
    pack.seekg(0);
    pack.read(&firstByte, 1);
    pack.seekg(length - 1);
    pack.read(&lastByte, 1);
    if (!pack || static_cast<unsigned char>(firstByte) != report.first ||
        static_cast<unsigned char>(lastByte) != report.last || rest != 0)
        return false;
    pack.seekg(0);
    const std::vector<Member>& members = Members();
    std::vector<char> bytes;
    std::error_code error;
    for (std::size_t i = 0; i < members.size(); ++i) {
        bytes.resize(static_cast<std::size_t>(report.sizes[i]));
        // Read even when the member's file turns out to exist, because reading is what moves the
        // stream on to the next member. Skipping it would give the following files the wrong
        // bytes.
        if (!pack.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return false;
        const fs::path folder = fs::path(root) / members[i].category;
        fs::create_directories(folder, error);
        const fs::path file = folder / members[i].file;
        // A built-in the user still has stays as it is; only missing ones are put back.
        if (fs::exists(file, error))
            continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // A partly written file is removed, otherwise the next Unpack would find it and leave it
        // in place. The loop then goes on with the next member.
        if (out.fail())
            fs::remove(file, error);
    }
    return true;
}

} // namespace otfpresetpack
