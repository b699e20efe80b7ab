// The preset files of the transfer-function gallery: the byte counts' bounds, the names a file
// may carry, the mended names of imported presets, and a folder of good and damaged files.
#include "otf/OTFPresetFile.h"
#include "otf/VDlgPresetControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace otfpresetfiletest {

namespace fs = std::filesystem;

// Every test works in a folder that is emptied and made anew, so nothing left by an earlier run
// can decide a result. Files are laid down raw, with chosen counts, or made by
// otfpresetfile::Write, and then go through Read, which has to refuse what does not fit. Names
// take a second path: IsAcceptableName judges them, MendedName repairs imported ones, and a mended
// name has to pass the judge. The last test joins both by loading a folder through the gallery's
// own loader.
fs::path Scratch(const std::string& name)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "otf_presets" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file of the preset layout with the counts as given and that many bytes behind each.
void WriteRaw(const fs::path& path, std::int32_t infoCount, std::int32_t pictureCount, bool bitmap = false)
{
    // The layout is a four-byte count, the info bytes, a second count, and the picture bytes. A
    // negative count is written as it is, with no bytes behind it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&infoCount), 4);
    out << std::string(static_cast<size_t>(std::max(0, infoCount)), '\x01');
    out.write(reinterpret_cast<const char*>(&pictureCount), 4);
    std::string picture(static_cast<size_t>(std::max(0, pictureCount)), '\xff');
    // The two letters need two bytes, so a one-byte picture stays without them even when a bitmap
    // is asked for.
    if (bitmap && picture.size() >= 2)
        picture[0] = 'B', picture[1] = 'M';
    out << picture;
}

// The info may have 1 to 10000 bytes and the picture 1 to 300000. The cases sit on both ends and
// one step beyond, with a negative count as well.
TEST(OTFPresetFile, CountsAreReadWithinTheirBounds)
{
    const fs::path folder = Scratch("bounds");
    struct Case {
        std::int32_t info, picture;
        bool read;
    } cases[] = {{1, 1, true},          {10000, 300000, true}, {10001, 10, false}, {10, 300001, false},
                 {0, 10, false},        {10, 0, false},        {-5, 10, false}};
    for (const Case& c : cases) {
        // Both counts are in the file name, so each case has its own file.
        const fs::path path = folder / ("f" + std::to_string(c.info) + "_" + std::to_string(c.picture) + ".pst");
        WriteRaw(path, c.info, c.picture, true);
        otfpresetfile::Contents contents;
        EXPECT_EQ(otfpresetfile::Read(path.string(), contents), c.read) << c.info << " " << c.picture;
        if (c.read) {
            EXPECT_EQ(contents.info.size(), static_cast<size_t>(c.info));
            // Each picture was written as a bitmap, but the one-byte picture has no room for the
            // mark and must not be taken for one.
            EXPECT_EQ(otfpresetfile::IsBitmap(contents.picture), c.picture >= 2);
        }
    }
    // Cut short inside the picture.
    WriteRaw(folder / "short.pst", 10, 50);
    // The file keeps 38 of its 68 bytes: the picture's count still promises 50, and 20 are there.
    fs::resize_file(folder / "short.pst", 4 + 10 + 4 + 20);
    otfpresetfile::Contents contents;
    EXPECT_FALSE(otfpresetfile::Read((folder / "short.pst").string(), contents));
    EXPECT_FALSE(otfpresetfile::Read((folder / "missing.pst").string(), contents));
}

TEST(OTFPresetFile, WritesBothBlocksOrNothing)
{
    const fs::path folder = Scratch("write");
    // The picture is just the start and end marks of a JPEG, enough to tell it from a bitmap.
    otfpresetfile::Contents contents{std::vector<unsigned char>(8, 1), {0xff, 0xd8, 0xff, 0xd9}};
    const fs::path path = folder / "one.pst";
    ASSERT_TRUE(otfpresetfile::Write(path.string(), contents));
    // Two counts of four bytes, eight info bytes and four picture bytes make 20, so nothing else
    // is stored.
    EXPECT_EQ(fs::file_size(path), 4u + 8u + 4u + 4u);
    otfpresetfile::Contents back;
    ASSERT_TRUE(otfpresetfile::Read(path.string(), back));
    EXPECT_EQ(back.info, contents.info);
    EXPECT_EQ(back.picture, contents.picture);
    EXPECT_FALSE(otfpresetfile::IsBitmap(back.picture));
    // No picture, a picture past its bound, a folder that is not there: no file.
    EXPECT_FALSE(otfpresetfile::Write((folder / "none.pst").string(), {contents.info, {}}));
    EXPECT_FALSE(otfpresetfile::Write((folder / "big.pst").string(),
                                      {contents.info, std::vector<unsigned char>(300001, 0)}));
    // Write does not create missing folders.
    EXPECT_FALSE(otfpresetfile::Write((folder / "no" / "such.pst").string(), contents));
    // A refused write must not leave even an empty file, which would otherwise turn up in the
    // folder as a preset.
    EXPECT_FALSE(fs::exists(folder / "none.pst"));
    EXPECT_FALSE(fs::exists(folder / "big.pst"));
}

TEST(OTFPresetFile, NamesThatWouldLeaveTheFolderAreRefusedOrMended)
{
    // Dots inside a name are fine, as in "a.b". Separators, control characters, the empty name and
    // the two dot names are refused.
    struct Case {
        const wchar_t* name;
        bool accepted;
    } cases[] = {{L"CHEST_1(D)", true}, {L"a.b", true},   {L"../x", false}, {L"a/b", false}, {L"a\\b", false},
                 {L"tab\there", false}, {L"bell\a", false}, {L".", false},    {L"..", false}, {L"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(otfpresetfile::IsAcceptableName(CString(c.name)), c.accepted) << CString(c.name).GetString();

    // The array's size, 8, includes the closing zero byte. The slash, the backslash and the
    // control character each become an underscore.
    const char record[] = "a/b\\c\x01z";
    EXPECT_EQ(otfpresetfile::MendedName(record, sizeof record), CString(L"a_b_c_z"));
    // Replacing the first dot is enough, since "_." no longer names a folder.
    EXPECT_EQ(otfpresetfile::MendedName("..", 3), CString(L"_."));
    EXPECT_EQ(otfpresetfile::MendedName("", 1), CString(L"_"));
    // A name field without its zero byte: at most 99 characters.
    const std::string full(100, 'n');
    EXPECT_EQ(otfpresetfile::MendedName(full.data(), 100).GetLength(), 99);
    for (const Case& c : cases)
        if (!c.accepted) {
            // Each refused name goes back through the mending, its length counting the zero byte
            // as in a record, and must come out acceptable. This ties the two functions together:
            // a new rule in one has to be met by the other.
            const std::string narrow = otfpresetfile::ToPath(CString(c.name));
            EXPECT_TRUE(otfpresetfile::IsAcceptableName(
                otfpresetfile::MendedName(narrow.c_str(), static_cast<int>(narrow.size()) + 1)))
                << narrow;
        }
    // Every trailing ".pst" is removed, not just the last one.
    EXPECT_EQ(otfpresetfile::PresetNameOf(CString(L"a.pst.pst")), CString(L"a"));
    EXPECT_EQ(otfpresetfile::PresetNameOf(CString(L"BRAIN_1(D).pst")), CString(L"BRAIN_1(D)"));
}

// Four files are laid down, and two of them must load. One has an info count a byte past the
// bound, and the other has a different extension.
TEST(OTFPresetFile, AFolderLoadsItsGoodFilesInNameOrder)
{
    const fs::path folder = Scratch("folder");
    WriteRaw(folder / "b.pst", 12, 30);
    WriteRaw(folder / "a.pst.pst", 10000, 20);
    WriteRaw(folder / "damaged.pst", 10001, 20);
    WriteRaw(folder / "other.txt", 10, 10);
    OTFPresetList list;
    CVDlgPresetControl::LoadPresetFile(CString(folder.wstring().c_str()), &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetPresetName(), CString(L"a"));
    // The info of "a" is of the largest size allowed and must arrive whole.
    EXPECT_EQ(CVDlgPresetControl::InfoOf(*list[0]).size(), 10000u);
    EXPECT_EQ(list[1]->GetPresetName(), CString(L"b"));
    // The path keeps the real file name, while the preset name has lost its ending.
    EXPECT_EQ(list[1]->GetPresetPath(), CString((folder / "b.pst").wstring().c_str()));
    OTFPresetList none;
    CVDlgPresetControl::LoadPresetFile(CString(L"/no/such/folder"), &none);
    EXPECT_TRUE(none.empty());
    // A null list must be tolerated; returning from the call is the whole check.
    CVDlgPresetControl::LoadPresetFile(CString(folder.wstring().c_str()), nullptr);
}

} // namespace otfpresetfiletest
