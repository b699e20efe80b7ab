/*
 * Writes a resource registry to a file and reads it back, checking the bytes themselves, the
 * restored elements and the refusal of files that are damaged or not allowed. The fixture's Save
 * and Load run the registry's own Serialize through an archive, while Read and Write reach the
 * same file as raw bytes so that a test can patch it in between. Fill supplies the content to
 * save. Prepare and ExpectUntouched work as a pair around a load that must fail: the first puts
 * known entries into a registry, the second checks that they are still there and that nothing from
 * the file has come in.
 */
#include "TestSupport.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"
#include "Wendril/ResModule.h"
#include "base/Archive.h"
#include "base/ArchiveException.h"
#include "base/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<unsigned char>;

class ResArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(PELIDOR_TEST_TMP);
        // The file carries the name of the running test, so tests do not overwrite each other's
        // files.
        m_path = std::string(PELIDOR_TEST_TMP) + "/registry-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".res";
    }

    CString Path() const { return CString(m_path.c_str()); }

    void Save(CEXResMngr& mngr)
    {
        CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        mngr.Serialize(ar);
        // Closing the archive writes out what it still buffers, so it has to happen while the file
        // is open.
        ar.Close();
    }

    void Load(CEXResMngr& mngr)
    {
        CFile file(Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // An exception from the reader passes on to the test; the archive and the file are closed
        // as the stack unwinds.
        mngr.Serialize(ar);
    }

    Bytes Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Write(const Bytes& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A registry with something of every kind.
    static void Fill(CEXResMngr& mngr)
    {
        // The image entries below leave their module name empty or repeat this one, so the library
        // is set before they are registered.
        ASSERT_EQ(mngr.SetResModuleNm(TestBitmapLibraryName()), 1);
        mngr.RegColor(101, RGB(1, 2, 3));
        mngr.RegColor(102, RGB(200, 100, 50));
        // This font names its colours by the IDs 101 and 102, while the next one holds colour
        // values directly, so both ways are stored.
        mngr.RegRFontAfterCreate(201, L"DejaVu Sans", 9, 101, 102, RFONT_SHADOW | RFONT_BOLD, 0x44,
                                 CSize(2, -1));
        mngr.RegRFontAfterCreate(L"Caption \u00E9", L"Liberation Serif", 11, RGB(9, 8, 7),
                                 RGB(6, 5, 4), RFONT_ITALIC, 0x12, CSize(0, 1));
        // State 2 refers to font 202, an ID under which no font is registered here, so the file
        // also carries a reference without a target.
        mngr.RegRFontSetAfterCreate(301, 201, 201, 202, 201);
        auto* named = new CRFontSet;
        named->SetFontID(0, 201);
        mngr.RegFontSet(L"Set", named);
        CRImage* image = mngr.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 1, 0);
        image->SetAlign(0x41);
        image->SetDrawTileStyle(1);
        image->SetMaskMode(MASK_MODE_TOPLEFT); // not stored: 1 after reading
        mngr.RegRImageMapAfterCreate(TestBitmapLibraryName(), 502u, kBitmapFrame, CSize(9, 9), 0, 0);
        CRGrip* grip = mngr.RegRGripAfterCreate(CString(), 503u, kBitmapGrip, CSize(10, 12), 0, 0);
        grip->SetHitspot(CPoint(3, 4));
        grip->SetPosition(CPoint(100, 40));
        mngr.RegRImageAfterCreate(CString(), L"Named", kBitmapStates, CSize(10, 10), 2, 0);
        // Three kinds of theme entry: a class whose object is made again on reading, a class for
        // which only the record comes back, and an entry by name without a class.
        mngr.RegTheme(901, RES_CLASS_BUTTON_THEME, new CTestTheme, 0);
        mngr.RegTheme(902, RES_CLASS_FRAMEWND_THEME, new CTestTheme, 0);
        mngr.RegTheme(L"ByName", new CTestTheme);
    }

    std::string m_path;
};

void ExpectSameFont(const CRFont* a, const CRFont* b)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetFontName(), b->GetFontName());
    EXPECT_EQ(a->GetSize(), b->GetSize());
    EXPECT_EQ(a->GetTextColor(), b->GetTextColor());
    EXPECT_EQ(a->GetShadowColor(), b->GetShadowColor());
    EXPECT_EQ(a->GetColorID4Text(), b->GetColorID4Text());
    EXPECT_EQ(a->GetColorID4Shadow(), b->GetColorID4Shadow());
    EXPECT_EQ(a->GetAttribute(), b->GetAttribute());
    EXPECT_EQ(a->GetShift(), b->GetShift());
}

void ExpectSameImage(const IImage* a, const IImage* b)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The object behind the pointer must have the same class too, since the record's class code
    // decides what is created on reading.
    EXPECT_EQ(typeid(*a), typeid(*b));
    EXPECT_EQ(a->GetModuleName(), b->GetModuleName());
    EXPECT_EQ(a->GetResID(), b->GetResID());
    EXPECT_EQ(a->GetSrcOrigin(), b->GetSrcOrigin());
    EXPECT_EQ(a->GetSize(), b->GetSize());
    EXPECT_EQ(a->GetMaskColor(), b->GetMaskColor());
    // The mask mode is not in the file, so the image that was read is checked against a fixed mode
    // and not against the saved image.
    EXPECT_EQ(b->GetMaskMode(), MASK_MODE_COLOR);
    if (const auto* ra = dynamic_cast<const CRImage*>(a)) {
        const auto* rb = dynamic_cast<const CRImage*>(b);
        EXPECT_EQ(ra->GetAlign(), rb->GetAlign());
        EXPECT_EQ(ra->GetDrawTileStyle(), rb->GetDrawTileStyle());
    }
    if (const auto* ga = dynamic_cast<const CRGrip*>(a)) {
        const auto* gb = dynamic_cast<const CRGrip*>(b);
        EXPECT_EQ(ga->GetHitspot(), gb->GetHitspot());
        EXPECT_EQ(ga->GetPosition(), gb->GetPosition());
    }
}

TEST_F(ResArchiveTest, EmptyRegistryLayout)
{
    CEXResMngr mngr;
    ASSERT_EQ(mngr.SetResModuleNm(TestBitmapLibraryName()), 1);
    Save(mngr);
    // The file starts with the format version, 20050614, as four bytes with the lowest first. FF
    // FE FF marks a string of 16-bit characters, and its length follows in a single byte.
    Bytes expected = {0xB6, 0xF2, 0x31, 0x01, 0xFF, 0xFE, 0xFF};
    const CString name = TestBitmapLibraryName();
    expected.push_back(static_cast<unsigned char>(name.GetLength()));
    for (int i = 0; i < name.GetLength(); ++i) {
        expected.push_back(static_cast<unsigned char>(name[i]));
        // The upper byte of each character can be written as 0 because the library name consists
        // of plain ASCII letters.
        expected.push_back(0);
    }
    // Five element counts of four bytes each close the file, all zero for an empty registry.
    expected.resize(expected.size() + 5 * 4, 0);
    EXPECT_EQ(Read(), expected);
}

TEST_F(ResArchiveTest, LongModuleNameUsesTheSixteenBitLength)
{
    // A module named by a full path of more than 255 characters (programs may do this; only
    // files read back are held to bare names).
    const std::string folder = std::string(PELIDOR_TEST_TMP) + "/" + std::string(150, 'm');
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + std::string(150, 'n');
    std::ofstream(file).put('x');
    const CString name(file.c_str());
    ASSERT_GT(name.GetLength(), 300);
    CEXResMngr mngr;
    ASSERT_EQ(mngr.SetResModuleNm(name), 1);
    Save(mngr);
    const Bytes bytes = Read();
    // Four bytes for the version, six for the string header (the three byte tag, an FF that
    // announces the long form, and a 16-bit length), two for each character, and 20 for the five
    // counts.
    ASSERT_EQ(bytes.size(), 4 + 6 + 2u * name.GetLength() + 20);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{0xFF, 0xFE, 0xFF, 0xFF}));
    EXPECT_EQ(static_cast<int>(bytes[8] | (bytes[9] << 8)), name.GetLength());
}

TEST_F(ResArchiveTest, RoundTripKeepsEveryElement)
{
    CEXResMngr saved;
    Fill(saved);
    Save(saved);
    // Kept now, because the second Save at the end writes to the same path.
    const Bytes first = Read();

    MessageBoxLog messages;
    CEXResMngr loaded;
    loaded.RegColor(777, RGB(7, 7, 7)); // replaced by the file's tables
    // The zoom belongs to the registry and not to the file, so loading must leave it at 1.6.
    loaded.SetZoom(1.6f);
    Load(loaded);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(loaded.GetZoom(), 1.6f);
    EXPECT_EQ(loaded.GetResModuleNm(), saved.GetResModuleNm());
    // A colour that is not registered reads as 0, which shows that the old table was replaced and
    // not merged.
    EXPECT_EQ(loaded.GetColor(777), 0u);
    EXPECT_EQ(loaded.GetColor(101), RGB(1, 2, 3));
    EXPECT_EQ(loaded.GetColor(102), RGB(200, 100, 50));
    for (int i = 0; saved.GetFontByIndex(i); ++i)
        ExpectSameFont(saved.GetFontByIndex(i), loaded.GetFontByIndex(i));
    // Fill registers two fonts, at index 0 and 1. The loop above ends with the saved fonts, so a
    // surplus loaded font would show up only here.
    EXPECT_EQ(loaded.GetFontByIndex(2), nullptr);
    EXPECT_EQ(loaded.GetFontIndex(L"Caption \u00E9"), 1);
    for (int i = 0; saved.GetImageByIndex(i); ++i) {
        ExpectSameImage(saved.GetImageByIndex(i), loaded.GetImageByIndex(i));
        // Each image must point to the registry it was read into, not to the one it was saved
        // from.
        EXPECT_EQ(loaded.GetImageByIndex(i)->GetResMngr(), &loaded);
    }
    // Images, image maps and grips share one list in the order of registration: 501, 502, 503 and
    // then "Named" at index 3.
    EXPECT_EQ(loaded.GetImageIndex(L"Named"), 3);
    EXPECT_EQ(loaded.GetImageIndex(503u), 2);
    const CRFontSet* set = loaded.GetFontSet(301);
    ASSERT_NE(set, nullptr);
    const UINT ids[4] = {201, 201, 202, 201};
    for (int state = 0; state < 4; ++state) {
        EXPECT_EQ(set->GetFontID(state), ids[state]);
        // The file holds font IDs only, so the pointers have to be looked up among the fonts of
        // the loaded registry.
        EXPECT_EQ(set->GetFont(state), loaded.GetFont(ids[state]));
    }
    EXPECT_EQ(loaded.GetFontSetIndex(L"Set"), 1);
    // Theme records come back; their objects only for classes the reader makes.
    EXPECT_EQ(loaded.GetThemeIndex(901u), 0);
    EXPECT_EQ(loaded.GetThemeIndex(902u), 1);
    EXPECT_EQ(loaded.GetThemeIndex(L"ByName"), 2);
    EXPECT_EQ(loaded.GetTheme(902u), nullptr);
    // A control's theme reads back default-constructed, whatever the saved theme held.
    const auto* button = dynamic_cast<const CEXButtonTheme*>(loaded.GetTheme(901u));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nMarginX, 2);
    EXPECT_EQ(button->m_pFontSetPush, nullptr);
    EXPECT_EQ(loaded.GetTheme(L"ByName"), nullptr);

    // Saving the loaded registry writes the same file, so nothing was lost or changed.
    Save(loaded);
    EXPECT_EQ(Read(), first);
}

// What a registry holds, to see that a refused file changed nothing.
void ExpectUntouched(const CEXResMngr& mngr, const CString& module)
{
    EXPECT_EQ(mngr.GetResModuleNm(), module);
    EXPECT_EQ(mngr.GetColor(777), RGB(7, 7, 7));
    // Colour 101 comes from the saved registry, so any value but 0 would mean that part of the
    // refused file was taken over.
    EXPECT_EQ(mngr.GetColor(101), 0u);
    ASSERT_NE(mngr.GetFont(L"Kept"), nullptr);
    // Prepare registers a single font, so index 1 must still be free.
    EXPECT_EQ(mngr.GetFontByIndex(1), nullptr);
    EXPECT_EQ(mngr.GetImageByIndex(0), nullptr);
    EXPECT_EQ(mngr.GetThemeByIndex(0), nullptr);
}

void Prepare(CEXResMngr& mngr)
{
    // Colour 777 and the font "Kept" are absent from the saved files. The module name is not set
    // here, which is why callers expect an empty one afterwards.
    mngr.RegColor(777, RGB(7, 7, 7));
    mngr.RegFont(L"Kept", new CRFont);
}

TEST_F(ResArchiveTest, NewerFormatIsRefused)
{
    CEXResMngr saved;
    Fill(saved);
    Save(saved);
    Bytes bytes = Read();
    // The version's lowest byte comes first in the file, so adding 1 to it is enough to make the
    // format one step newer.
    bytes[0] += 1; // 20050615
    Write(bytes);
    MessageBoxLog messages;
    CEXResMngr mngr;
    Prepare(mngr);
    Load(mngr);
    // A wrong version is reported by a message and not by an exception, so Load returns normally.
    EXPECT_EQ(messages.Texts(), std::vector<CString>{L"File format is wrong."});
    ExpectUntouched(mngr, CString());

    bytes[0] -= 2; // an older version reads the same way
    Write(bytes);
    // The registry that refused the newer file now takes the older one, so a refusal does not
    // spoil it for later use.
    Load(mngr);
    EXPECT_EQ(mngr.GetColor(101), RGB(1, 2, 3));
}

TEST_F(ResArchiveTest, ModuleOutsideTheProgramFolderIsRefused)
{
    // Loading a library runs its code: only bare names from the program folder are taken.
    const CString refused[] = {
        L"no-such-library.so",
        TestBitmapLibraryPath(),                 // the right library, but by path
        CString(L"./") + TestBitmapLibraryName(),
        CString(L"..\\") + TestBitmapLibraryName(),
        CString(),
    };
    for (const CString& name : refused) {
        SCOPED_TRACE(CStringA(name).GetString());
        CEXResMngr saved;
        Fill(saved);
        Save(saved);
        Bytes bytes = Read();
        const CString good = TestBitmapLibraryName();
        // Rewrite the module name field (after the 4-byte version and the FF FE FF tag).
        Bytes patched(bytes.begin(), bytes.begin() + 7);
        // The short string form holds the length in one byte, so this patch works only for names
        // below 255 characters.
        patched.push_back(static_cast<unsigned char>(name.GetLength()));
        for (int i = 0; i < name.GetLength(); ++i) {
            patched.push_back(static_cast<unsigned char>(name[i]));
            patched.push_back(0);
        }
        // Copying goes on behind the old name: 4 bytes of version, 3 of tag, 1 of length and 2 for
        // each character of the good name.
        patched.insert(patched.end(), bytes.begin() + 8 + 2 * good.GetLength(), bytes.end());
        Write(patched);

        MessageBoxLog messages;
        CEXResMngr mngr;
        Prepare(mngr);
        Load(mngr);
        EXPECT_EQ(messages.Texts(), std::vector<CString>{L"Can't load resource file."});
        ExpectUntouched(mngr, CString());
    }
}

TEST_F(ResArchiveTest, ImageModuleWithAPathIsRefused)
{
    CEXResMngr saved;
    ASSERT_EQ(saved.SetResModuleNm(TestBitmapLibraryName()), 1);
    CRImage* image = saved.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 0, 0);
    // The registry's own module name stays bare and only the image names a path, yet the load as a
    // whole is refused.
    image->SetModuleName(TestBitmapLibraryPath());
    Save(saved);
    MessageBoxLog messages;
    CEXResMngr mngr;
    Prepare(mngr);
    Load(mngr);
    EXPECT_EQ(messages.Texts(), std::vector<CString>{L"Can't load resource file."});
    ExpectUntouched(mngr, CString());
}

TEST_F(ResArchiveTest, TruncatedFilesRaiseEndOfFileAndChangeNothing)
{
    CEXResMngr saved;
    Fill(saved);
    Save(saved);
    const Bytes whole = Read();
    // Every length from 0 up to one byte short of the whole file is tried, so the cut falls once
    // at each place in every record.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Write(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        CEXResMngr mngr;
        Prepare(mngr);
        try {
            Load(mngr);
            // A cut file that loads without an exception is a failure as well, since the reader
            // would have taken missing data for valid.
            ADD_FAILURE() << "loaded a truncated file";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        // Even when the cut is in the last record nothing may have changed, so the reader cannot
        // fill the registry while it is still reading.
        ExpectUntouched(mngr, CString());
    }
}

TEST_F(ResArchiveTest, DamagedBytesNeverBreakTheReader)
{
    CEXResMngr saved;
    Fill(saved);
    Save(saved);
    const Bytes whole = Read();
    MessageBoxLog messages;
    for (size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE(at);
        Bytes damaged = whole;
        // Flipping all eight bits always changes the byte, so each pass really reads a damaged
        // file.
        damaged[at] ^= 0xFF;
        Write(damaged);
        CEXResMngr mngr;
        Prepare(mngr);
        try {
            // Three outcomes are accepted: an archive exception, a refusal that returns normally,
            // or a load. Another kind of exception is not caught here and fails the test.
            Load(mngr);
        } catch (const CArchiveException&) {
            ExpectUntouched(mngr, CString());
            continue;
        }
        // A damage the format cannot see (a colour, a size) loads; a refused file changes nothing.
        if (mngr.GetColor(777) == RGB(7, 7, 7))
            ExpectUntouched(mngr, CString());
        else
            EXPECT_TRUE(CResModule::IsBareName(mngr.GetResModuleNm()));
    }
}

TEST_F(ResArchiveTest, UnknownImageClassIsRefusedAsDamaged)
{
    CEXResMngr saved;
    ASSERT_EQ(saved.SetResModuleNm(TestBitmapLibraryName()), 1);
    saved.RegColor(101, RGB(1, 2, 3));
    saved.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 0, 0);
    Save(saved);
    Bytes bytes = Read();
    // The image record follows the colour record and the font and font-set counts:
    // id, empty name (FF FE FF 00), then the class code.
    const size_t header = 4 + 4 + 2 * TestBitmapLibraryName().GetLength() + 4 + 8 + 4 + 4 + 4;
    const size_t code = header + 4 + 4;
    // Finding the known class code here proves that the computed offset is right before a byte is
    // changed. Without it a change in the layout could damage some other field unnoticed.
    ASSERT_EQ(bytes[code] | (bytes[code + 1] << 8) | (bytes[code + 2] << 16), 1020010);
    bytes[code] = 0x99;
    Write(bytes);
    CEXResMngr mngr;
    Prepare(mngr);
    try {
        Load(mngr);
        ADD_FAILURE() << "loaded an image of unknown class";
    } catch (const CArchiveException& e) {
        // The cause tells an unknown class apart from a file that is merely cut short, which
        // raises endOfFile.
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    ExpectUntouched(mngr, CString());
}

} // namespace
