// The pseudo-colour palettes: the storage stream against a reader of its own in Python, the
// built-in set, damaged streams, and the list's naming, editing and masking.
#include "api/dialogs/VPaletteList.h"

#include "base/Archive.h"
#include "base/ArchiveException.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace palettelisttest {

std::vector<RGBQUAD> Ramp(int seed)
{
    std::vector<RGBQUAD> entries(256);
    for (int i = 0; i < 256; ++i)
        entries[static_cast<size_t>(i)] = RGBQUAD{static_cast<BYTE>((i * 3 + seed) & 0xFF),
                                                  static_cast<BYTE>((i + seed * 7) & 0xFF),
                                                  static_cast<BYTE>((255 - i) ^ seed), 0};
    return entries;
}

std::string ReadWithPython(const std::vector<BYTE>& bytes, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "palettes";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    std::string output;
    const int rc = testkit::RunTool("/usr/bin/python3 " +
                                        testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) /
                                                       "palette_stream_reader.py") +
                                        " " + testkit::Quote(file) + " 2>&1",
                                    &output);
    return rc == 0 ? output : "failed: " + output;
}

// The JSON the Python reader should print for these palettes.
std::string ExpectedJson(const std::vector<std::pair<std::string, std::vector<RGBQUAD>>>& palettes, bool wide)
{
    std::string json = "[";
    for (size_t p = 0; p < palettes.size(); ++p) {
        json += (p ? ", " : "") + std::string("{\"title\": \"") + palettes[p].first + "\", \"wide\": " +
                (wide ? "true" : "false") + ", \"rgb\": [";
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& e = palettes[p].second[static_cast<size_t>(i)];
            json += (i ? ", " : "") + std::to_string(e.rgbRed) + ", " + std::to_string(e.rgbGreen) + ", " +
                    std::to_string(e.rgbBlue);
        }
        json += "]}";
    }
    return json + "]";
}

std::vector<BYTE> Le32(int value)
{
    std::vector<BYTE> b(4);
    std::memcpy(b.data(), &value, 4);
    return b;
}

} // namespace palettelisttest

TEST(PaletteList, TheStoredStreamReadsBackInPythonAndInTheList)
{
    using namespace palettelisttest;
    const std::string longTitle(300, 'L'); // past 255 characters: the 16-bit length form
    const std::vector<std::pair<std::string, std::vector<RGBQUAD>>> palettes = {
        {"GRAY_0", Ramp(1)}, {"", Ramp(2)}, {longTitle, Ramp(3)}};
    std::vector<CVPaletteObject> objects;
    for (const auto& p : palettes)
        objects.emplace_back(CString(p.first.c_str()), p.second.data());
    std::vector<const CVPaletteObject*> pointers;
    for (const CVPaletteObject& o : objects)
        pointers.push_back(&o);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(CVPaletteList::WriteStream(pointers, bytes));
    EXPECT_EQ(ReadWithPython(bytes, "three.bin"), ExpectedJson(palettes, true));

    bool error = true;
    const auto read = CVPaletteList::ReadStream(bytes.data(), bytes.size(), &error);
    EXPECT_FALSE(error);
    ASSERT_EQ(read.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(read[p]->GetTitle(), CString(palettes[p].first.c_str()));
        EXPECT_EQ(std::memcmp(read[p]->GetPalette(), palettes[p].second.data(), 256 * sizeof(RGBQUAD)), 0);
    }
}

TEST(PaletteList, TheBuiltInSetHasItsTwentySixTitlesInOrder)
{
    using namespace palettelisttest;
    const char* const titles[] = {"BLUE-YELLOW", "LIGHT BLUE 1", "LIGHT BLUE 2", "SEPIA 1", "SEPIA 2", "WINE RED",
                                  "YELLOW", "GRAY", "Apricot (Blue->Pink)", "Carnation (Red->White)",
                                  "Ether (Blue->Yellow)", "Grayscale Inverted", "Grayscale-Banded", "Hot Metal",
                                  "Lava Waves", "Malachite (Green->Blue)", "Purple Haze", "Rainbow",
                                  "Rainbow-Banded", "Rainbow-Inverted", "Saturn (Pastel Yellow->Purple)",
                                  "Seismic (Blue->White->Red)", "Space (Black->Purple->Yellow)",
                                  "Supernova (Green->Yellow)", "SKIN", "SKIN2"};
    const auto builtIn = CVPaletteList::ReadBuiltIn();
    ASSERT_EQ(builtIn.size(), 26u);
    for (size_t i = 0; i < 26; ++i)
        EXPECT_EQ(builtIn[i]->GetTitle(), CString(titles[i])) << i;
    const RGBQUAD* gray = builtIn[7]->GetPalette();
    const RGBQUAD* inverted = builtIn[11]->GetPalette();
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(gray[i].rgbRed == i && gray[i].rgbGreen == i && gray[i].rgbBlue == i) << i;
        EXPECT_TRUE(inverted[i].rgbRed == 255 - i && inverted[i].rgbGreen == 255 - i &&
                    inverted[i].rgbBlue == 255 - i)
            << i;
    }
    const RGBQUAD* blueYellow = builtIn[0]->GetPalette();
    EXPECT_TRUE(blueYellow[0].rgbRed == 0 && blueYellow[0].rgbGreen == 0 && blueYellow[0].rgbBlue == 0);
    EXPECT_GT(blueYellow[255].rgbRed, blueYellow[255].rgbBlue); // yellowish at the top
    // The resource's narrow titles read by the Python reader too.
    const std::string json = ReadWithPython(CorbantBuiltInPaletteStream(), "builtin.bin");
    EXPECT_NE(json.find("\"title\": \"Grayscale Inverted\", \"wide\": false"), std::string::npos) << json.substr(0, 200);
}

TEST(PaletteList, DamagedStreamsKeepWhatFitsAndNeverAllocateBeyondTheirBytes)
{
    using namespace palettelisttest;
    const std::vector<RGBQUAD> ramp = Ramp(5);
    const CVPaletteObject one(L"ONE", ramp.data());
    const CVPaletteObject two(L"TWO", ramp.data());
    std::vector<BYTE> good;
    ASSERT_TRUE(CVPaletteList::WriteStream({&one, &two}, good));
    auto withCount = [&](int count) {
        std::vector<BYTE> b = good;
        const std::vector<BYTE> c = Le32(count);
        std::copy(c.begin(), c.end(), b.begin());
        return b;
    };
    std::vector<BYTE> hugeTitle = Le32(1);
    for (BYTE b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F})
        hugeTitle.push_back(b); // a 32-bit length of about two thousand million characters
    hugeTitle.resize(hugeTitle.size() + 40, 'A');
    std::vector<BYTE> truncated = good;
    truncated.resize(good.size() - 100);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        size_t palettes;
        bool error;
    };
    const Case cases[] = {
        {"count 2^31 - 1", withCount(0x7FFFFFFF), 2, true},
        {"count -2^31", withCount(static_cast<int>(0x80000000u)), 0, false},
        {"count 0", withCount(0), 0, false},
        {"count 3 of 2", withCount(3), 2, true},
        {"title length past the end", hugeTitle, 0, true},
        {"second entry truncated", truncated, 1, true},
        {"three bytes", std::vector<BYTE>{1, 0, 0}, 0, true},
        {"empty", std::vector<BYTE>{}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool error = !c.error;
        const auto read = CVPaletteList::ReadStream(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_EQ(read.size(), c.palettes);
        EXPECT_EQ(error, c.error);
    }
    CVPaletteList list;
    EXPECT_FALSE(list.Replace(CVPaletteList::ReadStream(good.data(), 4)));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
}

TEST(PaletteList, NamesEditsAndRemovalsFollowTheTitles)
{
    using namespace palettelisttest;
    CVPaletteList list;
    ASSERT_TRUE(list.Replace(CVPaletteList::ReadBuiltIn()));
    EXPECT_EQ(list.GetNewPaletteName(L"GRAY"), CString(L"GRAY_0"));
    EXPECT_EQ(list.GetNewPaletteName(L"NEW"), CString(L"NEW"));
    const std::vector<RGBQUAD> ramp = Ramp(9);
    EXPECT_EQ(list.SavePaletteChangeToList(1, L"GRAY_0", ramp.data()), 1);
    EXPECT_EQ(list.GetNewPaletteName(L"GRAY"), CString(L"GRAY_1"));
    EXPECT_EQ(list.SavePaletteChangeToList(1, L"GRAY_1", ramp.data()), 1);
    EXPECT_EQ(list.SavePaletteChangeToList(1, L"GRAY_0_0", ramp.data()), 1);
    EXPECT_EQ(list.GetNewPaletteName(L"GRAY"), CString(L"GRAY_2"));
    EXPECT_EQ(list.GetNewPaletteName(L"GRAY_0"), CString(L"GRAY_0_1"));
    EXPECT_EQ(list.GetCount(), 29);

    const std::vector<RGBQUAD> other = Ramp(20);
    EXPECT_EQ(list.SavePaletteChangeToList(0, L"SKIN", other.data()), 1);
    EXPECT_EQ(std::memcmp(list.GetPalette(L"SKIN"), other.data(), 256 * sizeof(RGBQUAD)), 0);
    EXPECT_EQ(list.SavePaletteChangeToList(0, L"MISSING", other.data()), 0);
    EXPECT_EQ(list.GetPalette(L"MISSING"), nullptr);
    EXPECT_EQ(list.SavePaletteChangeToList(0, L"GRAY", nullptr), 1);
    EXPECT_EQ(list.GetPalette(L"GRAY"), nullptr);
    EXPECT_EQ(list.SavePaletteChangeToList(0, L"GRAY", nullptr), 0);
    EXPECT_EQ(list.GetCount(), 28);
    list.RemovePalette();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PaletteList, MasksPaintTheBandOrWhatLiesOutsideIt)
{
    struct Case {
        int mode, lower, upper;
        int masked; // entries in the mask colour
    };
    for (const Case& c : {Case{0, 100, 156, 0}, Case{1, 100, 156, 57}, Case{2, 100, 156, 199}, Case{1, 0, 255, 256},
                          Case{2, 0, 255, 0}, Case{1, 7, 7, 1}}) {
        SCOPED_TRACE(c.mode * 1000 + c.lower);
        std::vector<RGBQUAD> entries(256, RGBQUAD{1, 2, 3, 0});
        CVPaletteList::ApplyMask(entries.data(), c.mode, c.lower, c.upper, RGB(255, 0, 0));
        int masked = 0;
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& e = entries[static_cast<size_t>(i)];
            const bool red = e.rgbRed == 255 && e.rgbGreen == 0 && e.rgbBlue == 0;
            masked += red ? 1 : 0;
            const bool inside = i >= c.lower && i <= c.upper;
            if (c.mode != 0) {
                EXPECT_EQ(red, inside == (c.mode == 1)) << i;
            }
        }
        EXPECT_EQ(masked, c.masked);
    }
}

TEST(PaletteList, OnePaletteArchiveByteForByteAndItsDamage)
{
    using namespace palettelisttest;
    std::vector<RGBQUAD> hot(256, RGBQUAD{0, 0, 0, 0});
    hot[10] = RGBQUAD{0, 100, 200, 0}; // blue, green, red
    CVPaletteObject palette(L"Hot", hot.data());
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        palette.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(stored.GetLength()));
    stored.SeekToBegin();
    stored.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / "palettes" / "hot.bin";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // The whole form read with struct: marker, length, UTF-16 title, then 768 colour bytes.
    const std::string script =
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "m,u,n=struct.unpack_from('<BHB',b,0)\n"
        "t=b[4:4+2*n].decode('utf-16-le')\n"
        "c=b[4+2*n:]\n"
        "print(hex(m),hex(u),n,t,len(b),len(c),c[30:33].hex(),sum(c)-200-100)\n";
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c " + testkit::Quote(script) + " " + testkit::Quote(file), &output), 0);
    EXPECT_EQ(output, "0xff 0xfffe 3 Hot 778 768 c86400 0\n");

    // Loading keeps the reserved bytes and reads a narrow title too.
    std::vector<BYTE> narrow = {3, 'H', 'o', 't'};
    narrow.insert(narrow.end(), bytes.begin() + 10, bytes.end());
    for (const auto& [name, form] : {std::pair{"wide", bytes}, std::pair{"narrow", narrow}}) {
        SCOPED_TRACE(name);
        CMemFile in(form.data(), static_cast<UINT>(form.size()));
        CArchive ar(&in, CArchive::load);
        CVPaletteObject loaded;
        for (int i = 0; i < 256; ++i)
            loaded.GetPalette()[i].rgbReserved = static_cast<BYTE>(i ^ 0x5A);
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.GetTitle(), CString(L"Hot"));
        EXPECT_EQ(loaded.GetPalette()[10].rgbRed, 200);
        EXPECT_EQ(loaded.GetPalette()[10].rgbGreen, 100);
        int kept = 0;
        for (int i = 0; i < 256; ++i)
            kept += loaded.GetPalette()[i].rgbReserved == static_cast<BYTE>(i ^ 0x5A) ? 1 : 0;
        EXPECT_EQ(kept, 256);
    }

    std::vector<BYTE> hugeTitle = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 0};
    const struct {
        const char* name;
        std::vector<BYTE> form;
    } damaged[] = {
        {"cut inside the title", std::vector<BYTE>(bytes.begin(), bytes.begin() + 7)},
        {"cut inside the colours", std::vector<BYTE>(bytes.begin(), bytes.end() - 1)},
        {"a title length of 2^32 - 1", hugeTitle},
        {"cut inside the length", std::vector<BYTE>(bytes.begin(), bytes.begin() + 2)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        CMemFile in(d.form.data(), static_cast<UINT>(d.form.size()));
        CArchive ar(&in, CArchive::load);
        CVPaletteObject target(L"kept", hot.data());
        EXPECT_THROW(target.Serialize(ar), CArchiveException);
        EXPECT_EQ(target.GetTitle(), CString(L"kept"));
        EXPECT_EQ(target.GetPalette()[10].rgbRed, 200);
    }
}
