// Part 10 files through the object layer: every transfer syntax DCMTK writes reads back
// with the same values, files written here are accepted by dcmdump and dciodvfy, and
// damaged files fail with a status.
#include "FileFixture.h"

#include "Ambrel/FileProcContext.h"
#include "dicomkit/McKit.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvrobow.h>

#include <filesystem>
#include <iterator>

using namespace test;

namespace {

// One row drives one run of TransferSyntaxTest. The program converts a file made from the dump,
// and the other two fields say what the object must report and whether the pixel data are compared
// as plain bytes or as items and frames.
struct SyntaxCase {
    // Both the command line for Convert and the base of the output name. The test also looks for
    // "+e" in it to tell lossy from lossless JPEG, so a new lossy row needs an option that starts
    // that way.
    const char* program;   // DCMTK program and options that make the file
    const char* source;    // dump it starts from
    int code;              // the syntax code the object reports
    bool encapsulated;
};

// The 16-bit multi-frame source goes through big endian as well as the 8-bit one, because swapping
// shows in two-byte samples and not in one-byte samples. It also feeds the RLE, lossless and
// extended JPEG rows, so that frame counting meets more than the default single frame.
const SyntaxCase kSyntaxes[] = {
    {"dcmconv +ti", "sc8.dump", IMPLICIT_LITTLE_ENDIAN, false},
    {"dcmconv +te", "sc8.dump", EXPLICIT_LITTLE_ENDIAN, false},
    {"dcmconv +tb", "sc8.dump", EXPLICIT_BIG_ENDIAN, false},
    {"dcmconv +td", "sc8.dump", DEFLATED_EXPLICIT_LITTLE_ENDIAN, false},
    {"dcmconv +tb", "mf16.dump", EXPLICIT_BIG_ENDIAN, false},
    {"dcmcrle", "mf16.dump", RLE, true},
    {"dcmcjpeg", "mf16.dump", JPEG_LOSSLESS_HIER_14, true},
    {"dcmcjpeg +eb", "sc8.dump", JPEG_BASELINE, true},
    {"dcmcjpeg +ee", "mf16.dump", JPEG_EXTENDED_2_4, true},
};

// Fragments and offset table as DCMTK itself reads them.
std::vector<std::vector<unsigned char>> DcmtkItems(const std::string& path)
{
    std::vector<std::vector<unsigned char>> items;
    DcmFileFormat file;
    EXPECT_TRUE(file.loadFile(path.c_str()).good());
    DcmElement* element = nullptr;
    file.getDataset()->findAndGetElement(DCM_PixelData, element);
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    DcmPixelSequence* sequence = nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    // A missing element or a failed cast leaves the sequence null, so the loop below does not run
    // and the result is empty. The first call fetches the syntax and parameter the file was stored
    // with, since the second finds the item sequence by that key.
    if (pixel != nullptr) {
        pixel->getOriginalRepresentationKey(xfer, parameter);
        pixel->getEncapsulatedRepresentation(xfer, parameter, sequence);
    }
    // The count includes item 0, the offset table, so fragments start at index 1 of the result.
    for (unsigned long i = 0; sequence != nullptr && i < sequence->card(); ++i) {
        DcmPixelItem* item = nullptr;
        sequence->getItem(item, i);
        Uint8* bytes = nullptr;
        item->getUint8Array(bytes);
        // The bytes belong to the item and go away with the local file object, so they are copied
        // here. An empty offset table becomes an empty vector and keeps its place in the list.
        items.emplace_back(bytes, bytes + item->getLength());
    }
    return items;
}

// Splits an item stream (as GetValue hands out encapsulated pixel data) into items.
std::vector<std::vector<unsigned char>> StreamItems(const std::vector<unsigned char>& bytes)
{
    std::vector<std::vector<unsigned char>> items;
    size_t pos = 0;
    // Each item has an 8-byte header: a 4-byte tag and a 4-byte length. Fewer than 8 bytes left
    // cannot hold another header, which ends the loop when the stream carries no delimiter.
    while (pos + 8 <= bytes.size()) {
        // The length is little endian: 12 00 00 00 is 18, so the next header starts 26 bytes after
        // this one.
        const uint32_t length = bytes[pos + 4] | (bytes[pos + 5] << 8) | (bytes[pos + 6] << 16) | (bytes[pos + 7] << 24);
        // An item tag is stored as FE FF 00 E0 and the sequence delimiter as FE FF DD E0, so the
        // third byte is enough to tell them apart.
        if (bytes[pos + 2] == 0xDD)
            break;
        items.emplace_back(bytes.begin() + static_cast<long>(pos + 8), bytes.begin() + static_cast<long>(pos + 8 + length));
        pos += 8 + length;
    }
    return items;
}

// Gathers the pieces of encapsulated values. The first piece of a frame opens a new entry and
// later pieces extend it, so one vector passed through several calls ends up with one entry per
// frame. The first call for an empty list has to carry the first flag, because back() needs an
// entry.
MC_STATUS CollectFrame(int, unsigned long, void* user, int size, void* data, int isFirst, int)
{
    auto* frames = static_cast<std::vector<std::vector<unsigned char>>*>(user);
    if (isFirst)
        frames->emplace_back();
    frames->back().insert(frames->back().end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    return MC_NORMAL_COMPLETION;
}

// Holds the value for SupplyAll, which hands out a pointer into this vector. It has to stay alive
// and unchanged until the SetValue call that uses it returns.
struct Supply {
    std::vector<unsigned char> bytes;
};

// Delivers the whole value as a single block with the last flag set, so it keeps no position and
// needs no first flag.
MC_STATUS SupplyAll(int, unsigned long, int, void* user, int* size, void** data, int* last)
{
    auto* supply = static_cast<Supply*>(user);
    *size = static_cast<int>(supply->bytes.size());
    *data = supply->bytes.data();
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

} // namespace

// Joins the file helpers of FileTest with one SyntaxCase per run, read through GetParam.
class TransferSyntaxTest : public FileTest, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(TransferSyntaxTest, ReadsBackWithTheSameValues)
{
    const SyntaxCase& c = GetParam();
    const std::string reference = MakeFile(c.source, std::string("ref_") + c.source + ".dcm");
    // The program text holds spaces and plus signs, which are replaced to give a plain file name:
    // "dcmconv +ti" with sc8.dump becomes dcmconv__ti_sc8.dump. Keeping the source in the name
    // separates the two big endian rows.
    std::string name = std::string(c.program) + "_" + c.source;
    for (char& ch : name)
        if (ch == ' ' || ch == '+')
            ch = '_';
    const std::string converted = Convert(c.program, reference, name + ".dcm");

    CDcmObject original, object;
    ASSERT_TRUE(Read(original, reference));
    ASSERT_TRUE(Read(object, converted)) << object.GetErrorMessage().GetString();
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    ASSERT_EQ(object.GetTransferSyntax(&syntax), DCM_SUCCESS);
    EXPECT_EQ(syntax, c.code);

    // These are compared as text against the unconverted reference, so the expected values come
    // from the dump and need no copy in the test.
    for (unsigned long tag : {0x00100010ul, 0x00100020ul, 0x0020000Dul, 0x00200013ul, 0x00280010ul, 0x00280100ul})
        EXPECT_EQ(Text(object, tag), Text(original, tag)) << std::hex << tag;
    // Lossy compression makes a new instance; lossless keeps it.
    if (std::string(c.program).find("+e") == std::string::npos) {
        // The search for "+e" hits "+eb" and "+ee" but not "+te", where a t follows the plus. The
        // plain dcmcjpeg row has no option and counts as lossless.
        EXPECT_EQ(Text(object, 0x00080018), Text(original, 0x00080018));
    }
    // Reads the same attribute again through the integer overload, which has to turn the stored
    // binary number into a host integer whatever the byte order of the file.
    int rows = 0;
    EXPECT_EQ(object.GetValue(0x00280010, &rows), DCM_SUCCESS);
    int expectedRows = 0;
    original.GetValue(0x00280010, &expectedRows);
    EXPECT_EQ(rows, expectedRows);

    const std::vector<unsigned char> pixels = ValueBytes(object, 0x7FE00010);
    if (!c.encapsulated) {
        // Equality is expected for the 16-bit big endian file too, so the value handed out must
        // not depend on the byte order it was stored in.
        EXPECT_EQ(pixels, ValueBytes(original, 0x7FE00010));
        return;
    }
    // The item stream holds exactly DCMTK's offset table and fragments.
    EXPECT_EQ(StreamItems(pixels), DcmtkItems(converted));
    // Frame by frame: as many frames as the object has.
    std::vector<std::vector<unsigned char>> frames;
    // Each successful call delivers one frame to CollectFrame, so the condition does all the work
    // and the body stays empty.
    while (object.GetEncapsulatedValue(0x7FE00010, &frames, CollectFrame) == DCM_SUCCESS) {
    }
    // The loop ends on any failure. This status separates running out of frames from an error
    // halfway through.
    EXPECT_EQ(object.GetStatus(), MC_NO_MORE_VALUES);
    // Number of Frames may be absent in a single-frame object, so the count starts at 1 and the
    // result of the call is not checked.
    int frameCount = 1;
    object.GetValue(0x00280008, &frameCount);
    EXPECT_EQ(static_cast<int>(frames.size()), frameCount);
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, TransferSyntaxTest, ::testing::ValuesIn(kSyntaxes));

TEST_F(FileTest, WrittenFilesAreAcceptedByDcmdumpAndDciodvfy)
{
    const std::string reference = MakeFile("sc8.dump", "w_ref.dcm");
    for (int code : {int(IMPLICIT_LITTLE_ENDIAN), int(EXPLICIT_LITTLE_ENDIAN), int(EXPLICIT_BIG_ENDIAN), int(DEFLATED_EXPLICIT_LITTLE_ENDIAN)}) {
        // A fresh object per syntax keeps one conversion from feeding the next. Renaming before
        // the write directs the output to a new path, so the reference stays intact for the
        // following rounds.
        CDcmObject object;
        ASSERT_TRUE(Read(object, reference));
        const std::string out = tmpPath("written_" + std::to_string(code) + ".dcm");
        ASSERT_EQ(object.RenameFile(Wide(out)), DCM_SUCCESS);
        ASSERT_EQ(object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(code)), DCM_SUCCESS);
        ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS) << object.GetErrorMessage().GetString();

        const std::string listing = dcmdump(out);
        EXPECT_NE(listing.find("PAT001"), std::string::npos) << listing;
        if (code != DEFLATED_EXPLICIT_LITTLE_ENDIAN) { // dciodvfy reads no deflated files
            // Standard error is merged into the captured text, so that messages written there are
            // searched for "Error" as well.
            const std::string verdict = run("dciodvfy '" + out + "' 2>&1");
            EXPECT_EQ(verdict.find("Error"), std::string::npos) << verdict;
        }

        CDcmObject back;
        ASSERT_TRUE(Read(back, out));
        EXPECT_EQ(Text(back, 0x00100010), Text(object, 0x00100010));
        EXPECT_EQ(ValueBytes(back, 0x7FE00010), ValueBytes(object, 0x7FE00010));
        TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
        back.GetTransferSyntax(&syntax);
        EXPECT_EQ(syntax, code);
    }
}

TEST_F(FileTest, EncapsulatedFramesFromMemoryKeepFragmentsAndOffsets)
{
    const std::string reference = MakeFile("mf16.dump", "enc_ref.dcm");
    CDcmObject object;
    ASSERT_TRUE(Read(object, reference));
    ASSERT_EQ(object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(JPEG_LOSSLESS_HIER_14)), DCM_SUCCESS);
    // Two of the three lengths are odd on purpose, because fragments must have even length in the
    // file and the padding shifts the offsets that follow.
    std::vector<unsigned char> a(10, 0x11), b(7, 0x22), c(1, 0x33);
    int sizes[] = {10, 7, 1};
    void* addresses[] = {a.data(), b.data(), c.data()};
    ASSERT_EQ(object.SetValueEx(0x7FE00010, 3, sizes, addresses), DCM_SUCCESS) << object.GetErrorMessage().GetString();
    const std::string out = tmpPath("enc_frames.dcm");
    object.RenameFile(Wide(out));
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS) << object.GetErrorMessage().GetString();

    const auto items = DcmtkItems(out);
    // One offset table and three fragments, one for each frame passed in.
    ASSERT_EQ(items.size(), 4u);
    // Offsets count from the first fragment's item header and include 8 header bytes per item.
    // Frame 1 is at 0, frame 2 at 8 + 10 = 18, and frame 3 at 18 + 8 + 8 = 34, where the 7 bytes
    // of frame 2 count as 8 after padding.
    const std::vector<unsigned char> table = {0, 0, 0, 0, 18, 0, 0, 0, 34, 0, 0, 0};
    EXPECT_EQ(items[0], table);
    EXPECT_EQ(items[1], a);
    EXPECT_EQ(items[2], std::vector<unsigned char>({0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0}));
    EXPECT_EQ(items[3], std::vector<unsigned char>({0x33, 0}));
    EXPECT_NE(dcmdump(out).find("PixelSequence"), std::string::npos);
}

// Takes the expected offset from a plain byte search in the file, independent of the reader, and
// does so for explicit and implicit VR because their element headers differ in length.
TEST_F(FileTest, ReadUptoPixelDataGivesItsOffset)
{
    for (const char* program : {"dcmconv +te", "dcmconv +ti"}) {
        const std::string path = Convert(program, MakeFile("sc8.dump", "upto_ref.dcm"),
                                         std::string("upto_") + (program[9] == 'e' ? "e" : "i") + ".dcm");
        const std::vector<unsigned char> bytes = ReadBytes(path);
        // Pixel Data (7FE0,0010) as it stands in a little endian file, with the low byte of group
        // and element first. Both conversions write little endian, so one pattern serves both.
        const unsigned char tag[] = {0xE0, 0x7F, 0x10, 0x00};
        const auto where = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
        ASSERT_NE(where, bytes.end());

        CDcmObject object;
        ASSERT_EQ(object.Open(Wide(path)), DCM_SUCCESS);
        long offset = -1;
        // The stop tag is one below Pixel Data, so everything before the pixels is read. The
        // reported offset is that of the first byte of the Pixel Data tag, not of its value.
        ASSERT_EQ(object.ReadFileUptoTag(m_app, 0x7FE0000F, &offset), DCM_SUCCESS);
        EXPECT_EQ(offset, where - bytes.begin());
        EXPECT_EQ(Text(object, 0x00100020), "PAT001");
        int count = 0;
        // The element where reading stopped must not appear in the object, not even as an empty
        // one.
        EXPECT_EQ(object.GetValueCount(0x7FE00010, &count), DCM_FAILURE);
    }
}

TEST_F(FileTest, DamagedFilesFailWithAStatus)
{
    const std::string good = MakeFile("mf16.dump", "damage_ref.dcm");
    const std::vector<unsigned char> bytes = ReadBytes(good);
    // One broken version of the file, with the text shown when an expectation fails.
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
        bool beforePixelData = true; // reading up to the pixel data fails too
    };
    std::vector<Damage> damages;
    damages.push_back({"empty", {}});
    // 100 bytes end inside the 128-byte preamble. The 150 bytes used further down pass the
    // preamble and the four letters DICM, which take 132, and stop 18 bytes into the meta
    // information.
    damages.push_back({"preamble only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100)});
    damages.push_back({"truncated", std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))});
    damages.push_back({"truncated in meta", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 150)});
    // Drops the 128-byte preamble and the 4-byte DICM mark, so the data begin directly with the
    // meta information.
    std::vector<unsigned char> noPreamble(bytes.begin() + 132, bytes.end());
    damages.push_back({"no preamble", noPreamble});
    // A length far beyond the file: the Patient ID's 2-byte length field and, in an
    // explicit VR file, the pixel data's 4-byte length.
    std::vector<unsigned char> longLength = bytes;
    const unsigned char pixel[] = {0xE0, 0x7F, 0x10, 0x00, 'O', 'W'};
    auto at = std::search(longLength.begin(), longLength.end(), pixel, pixel + 6);
    ASSERT_NE(at, longLength.end());
    // In explicit VR an OW header is 4 bytes of tag, 2 of VR, 2 reserved and then the length, so
    // the length starts at byte 8. F0 FF FF 7F is 0x7FFFFFF0, just under 2 GiB.
    at[8] = 0xF0, at[9] = 0xFF, at[10] = 0xFF, at[11] = 0x7F;
    // Everything before the pixel data is intact here, so a read that stops ahead of them
    // succeeds. This is the one entry that clears the flag.
    damages.push_back({"pixel length beyond the file", longLength, false});
    std::vector<unsigned char> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 131 + 7);
    // With the mark in its proper place the file passes as Part 10, and the reader has to cope
    // with the nonsense that follows. The bytes come from a formula, so each run sees the same
    // ones.
    memcpy(garbage.data() + 128, "DICM", 4);
    damages.push_back({"garbage after DICM", garbage});
    std::vector<unsigned char> oddItem = bytes;
    const unsigned char name[] = {0x10, 0x00, 0x10, 0x00, 'P', 'N'};
    at = std::search(oddItem.begin(), oddItem.end(), name, name + 6);
    ASSERT_NE(at, oddItem.end());
    // PN uses the short header form: the 2-byte length follows the VR directly, at bytes 6 and 7.
    // FF FF claims 65,535 bytes for the element (0010,0010).
    at[6] = 0xFF, at[7] = 0xFF;
    damages.push_back({"short length beyond the data set", oddItem});

    for (const Damage& damage : damages) {
        const std::string path = tmpPath("damaged.dcm");
        WriteBytes(path, damage.bytes);
        CDcmObject object;
        // Open succeeds for damaged content and for an empty file, so the failure has to come from
        // the read.
        ASSERT_EQ(object.Open(Wide(path)), DCM_SUCCESS);
        EXPECT_EQ(object.ReadFile(m_app), DCM_FAILURE) << damage.name;
        EXPECT_NE(object.GetStatus(), MC_NORMAL_COMPLETION) << damage.name;
        EXPECT_FALSE(object.GetErrorMessage().IsEmpty());
        long offset = 0;
        // The same object is read a second time after its failed read, so this also checks that a
        // failure leaves it usable for another attempt.
        EXPECT_EQ(object.ReadFileUptoTag(m_app, 0x7FE0000F, &offset),
                  damage.beforePixelData ? DCM_FAILURE : DCM_SUCCESS) << damage.name;
    }
    CDcmObject missing;
    missing.Open(Wide(tmpPath("no-such-file.dcm")));
    EXPECT_EQ(missing.ReadFile(m_app), DCM_FAILURE);
    EXPECT_EQ(missing.GetStatus(), MC_CANNOT_COMPLY);
}

// A 512 x 256 image: pixel data above the size that a bypassing read leaves in the file.
class LargeFileTest : public FileTest {
protected:
    // Builds on the small 8-bit file: 512 rows of 256 one-byte pixels make 131,072 bytes. It uses
    // EXPECT throughout because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    std::string MakeLargeFile(const std::string& name)
    {
        CDcmObject object;
        EXPECT_TRUE(Read(object, MakeFile("sc8.dump", name + ".src")));
        // Rows and Columns change together with the pixel data so that the written image stays
        // consistent.
        object.SetValue(0x00280010, 512);
        object.SetValue(0x00280011, 256);
        Supply supply{std::vector<unsigned char>(512 * 256)};
        for (size_t i = 0; i < supply.bytes.size(); ++i)
            supply.bytes[i] = static_cast<unsigned char>(i * 31);
        EXPECT_EQ(object.SetValue(0x7FE00010, &supply, SupplyAll), DCM_SUCCESS);
        const std::string path = tmpPath(name);
        object.RenameFile(Wide(path));
        EXPECT_EQ(object.WriteFile(m_app), DCM_SUCCESS);
        return path;
    }
};

TEST_F(LargeFileTest, FailedWriteLeavesTheTargetAsItWas)
{
    const std::string target = tmpPath("fw_target.dcm");
    const std::vector<unsigned char> before = {'k', 'e', 'e', 'p'};
    // Looks through the whole test directory for names containing ".tmp", so a leftover from a
    // failed write shows up whatever its full name is.
    auto noTempFiles = [] {
        for (const auto& entry : std::filesystem::directory_iterator(PELIDOR_TEST_TMP))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    };

    // The writer gets the first pieces, then the toolkit gives up: nothing replaces the target.
    WriteBytes(target, before);
    {
        // The context lives in this inner block. It is destroyed at the closing brace after a
        // first and a middle piece but no last one, which is how an abandoned write looks to it.
        FileProcContext context;
        std::vector<unsigned char> piece(1000, 0xAB);
        // The callback takes a non-const name, so it gets its own copy of the target path.
        std::string name = target;
        ASSERT_EQ(FileProcContext::WriteProc(name.data(), &context, 1000, piece.data(), 1, 0), MC_NORMAL_COMPLETION);
        ASSERT_EQ(FileProcContext::WriteProc(name.data(), &context, 1000, piece.data(), 0, 0), MC_NORMAL_COMPLETION);
    }
    EXPECT_EQ(ReadBytes(target), before);
    noTempFiles();

    // A bypassed read leaves the pixel data in the source file; with the source gone
    // the value cannot be written and the write fails instead of writing it empty.
    const std::string source = MakeLargeFile("fw_src.dcm");
    CDcmObject object;
    ASSERT_EQ(object.Open(Wide(source)), DCM_SUCCESS);
    ASSERT_EQ(object.ReadFileBypassOBOW(m_app), DCM_SUCCESS);
    // Removing the source has to follow the bypassing read and precede the write. The object then
    // still refers to pixel data that can no longer be fetched.
    std::filesystem::remove(source);
    object.RenameFile(Wide(target));
    EXPECT_EQ(object.WriteFile(m_app), DCM_FAILURE);
    EXPECT_EQ(ReadBytes(target), before);
    noTempFiles();

    // A write that succeeds replaces the file whole.
    CDcmObject good;
    ASSERT_TRUE(Read(good, MakeFile("sc8.dump", "fw_good.dcm")));
    good.RenameFile(Wide(target));
    ASSERT_EQ(good.WriteFile(m_app), DCM_SUCCESS);
    EXPECT_NE(dcmdump(target).find("PAT001"), std::string::npos);
    noTempFiles();
}

TEST_F(LargeFileTest, BypassedValuesStayInTheFile)
{
    const std::string path = MakeLargeFile("bp.dcm");
    CDcmObject whole, bypassed;
    ASSERT_TRUE(Read(whole, path));
    ASSERT_EQ(bypassed.Open(Wide(path)), DCM_SUCCESS);
    ASSERT_EQ(bypassed.ReadFileBypassOBOW(m_app), DCM_SUCCESS);
    EXPECT_EQ(Text(bypassed, 0x00100020), "PAT001");
    // The value is read from the file only when it is asked for.
    EXPECT_EQ(ValueBytes(bypassed, 0x7FE00010), ValueBytes(whole, 0x7FE00010));
}

namespace {

// Hands out a file's bytes in pieces of 5000 bytes without telling how many there are.
struct UnsizedPieces {
    std::vector<unsigned char> bytes;
    // Where the next piece starts. It belongs to the supplier, so each read in the test below gets
    // a supplier of its own.
    size_t position = 0;

    void Next(int isFirst, int* size, void** buffer, int* isLast)
    {
        // The first flag rewinds, so a reader that starts over gets the data from the beginning.
        if (isFirst)
            position = 0;
        // 12,000 bytes go out as 5000, 5000 and 2000, with the last flag on the third piece.
        // Exactly 10,000 bytes set it on the second full piece, without an empty one after it. No
        // data at all give one empty piece that is also the last.
        const size_t n = std::min<size_t>(5000, bytes.size() - position);
        *buffer = bytes.data() + position;
        *size = static_cast<int>(n);
        // Moves on after the pointer has been handed out, since that pointer uses the old
        // position. The last flag is then worked out from the new one.
        position += n;
        *isLast = position >= bytes.size();
    }
};

// Adapts Next to the file callback, whose arguments come in a different order from those of the
// stream callback below. Both serve the same pieces, so the two ways of reading can be compared.
MC_STATUS UnsizedFile(char*, void* user, int* size, void** buffer, int isFirst, int* isLast)
{
    static_cast<UnsizedPieces*>(user)->Next(isFirst, size, buffer, isLast);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS UnsizedStream(int, void* user, int isFirst, int* size, void** buffer, int* isLast)
{
    static_cast<UnsizedPieces*>(user)->Next(isFirst, size, buffer, isLast);
    return MC_NORMAL_COMPLETION;
}

} // namespace

// A value longer than what a read allocates at its word: the same value whether the read
// knows the size of its data or not, from a file, a deflated file and a raw stream; the same
// value with a length far beyond the data fails alike every way.
TEST_F(LargeFileTest, LongValuesReadAlikeWhateverTheReadKnowsOfTheSize)
{
    const std::string path = MakeLargeFile("long.dcm");
    CDcmObject whole;
    ASSERT_TRUE(Read(whole, path));
    const std::vector<unsigned char> pixels = ValueBytes(whole, 0x7FE00010);
    ASSERT_EQ(pixels.size(), 512u * 256u);

    for (const char* kind : {"file", "deflated"}) {
        SCOPED_TRACE(kind);
        // The comparison goes through std::string to compare the text and not the pointers.
        const std::string file = kind == std::string("file") ? path : Convert("dcmconv +td", path, "long-deflated.dcm");
        UnsizedPieces pieces{ReadBytes(file)};
        CDcmObject object;
        ASSERT_EQ(object.Open(Wide(file)), DCM_SUCCESS);
        // The bytes come from the callback, although the object was opened on the same file. The
        // callback reports piece sizes but no total.
        ASSERT_EQ(object.ReadFile(m_app, &pieces, UnsizedFile), DCM_SUCCESS);
        EXPECT_EQ(ValueBytes(object, 0x7FE00010), pixels);
    }
    const std::string raw = tmpPath("long.raw");
    // The -F option writes the bare data set without preamble and meta information, and +ti makes
    // it implicit little endian. The stream read below is therefore told the syntax explicitly.
    ASSERT_EQ(std::system(("dcmconv -q +ti -F '" + path + "' '" + raw + "'").c_str()), 0);
    for (bool sized : {false, true}) {
        SCOPED_TRACE(sized ? "stream of known size" : "stream");
        UnsizedPieces pieces{ReadBytes(raw)};
        CDcmObject message;
        ASSERT_EQ(message.Create(), DCM_SUCCESS);
        // The one difference between the two rounds is that this one announces the total number of
        // bytes beforehand. The value read must be the same.
        if (sized)
            message.Streams().SetReadSize(pieces.bytes.size());
        unsigned long errorTag = 0;
        long offset = 0;
        ASSERT_EQ(message.ReadStream2(0, 0xFFFFFFFF, IMPLICIT_LITTLE_ENDIAN, &errorTag, &offset, &pieces, UnsizedStream),
                  DCM_SUCCESS);
        EXPECT_EQ(ValueBytes(message, 0x7FE00010), pixels);
    }

    // The pixel data's length claims almost 4 GiB of a file of 130 KiB.
    std::vector<unsigned char> damaged = ReadBytes(path);
    // The 8-bit image is stored as OB, so the pattern differs from the OW one used for the 16-bit
    // file.
    const unsigned char pixel[] = {0xE0, 0x7F, 0x10, 0x00, 'O', 'B'};
    auto at = std::search(damaged.begin(), damaged.end(), pixel, pixel + 6);
    ASSERT_NE(at, damaged.end());
    // 0xFFFFFFF0 is 4,294,967,280. It stays below 0xFFFFFFFF, which would mean undefined length
    // and take the reader down a different path.
    at[8] = 0xF0, at[9] = 0xFF, at[10] = 0xFF, at[11] = 0xFF;
    const std::string broken = tmpPath("long-broken.dcm");
    WriteBytes(broken, damaged);
    CDcmObject fromDisk;
    ASSERT_EQ(fromDisk.Open(Wide(broken)), DCM_SUCCESS);
    EXPECT_EQ(fromDisk.ReadFile(m_app), DCM_FAILURE);
    UnsizedPieces pieces{damaged};
    CDcmObject unsized;
    ASSERT_EQ(unsized.Open(Wide(broken)), DCM_SUCCESS);
    EXPECT_EQ(unsized.ReadFile(m_app, &pieces, UnsizedFile), DCM_FAILURE);
    // Both ways must end in the same status, and the next line pins it to an unexpected end of
    // data.
    EXPECT_EQ(unsized.GetStatus(), fromDisk.GetStatus());
    EXPECT_EQ(fromDisk.GetStatus(), MC_UNEXPECTED_EOD);
}

TEST_F(FileTest, ReaderSuppliesAFileOf64KiBInTwoPieces)
{
    // A file of exactly 65,536 bytes: the reader's second piece is empty with the last flag.
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "pad_ref.dcm")));
    unsigned long length = 0;
    ASSERT_EQ(object.GetFileLength(&length), DCM_SUCCESS);
    const std::string out = tmpPath("exact64k.dcm");
    object.RenameFile(Wide(out));
    // The written file measures the unpadded length plus 12 plus the padding value, so a file of
    // 1000 bytes would take 65536 - 1000 - 12 = 64,524. The arithmetic is unsigned, so the source
    // file must stay under 65,524 bytes.
    const unsigned long padding = 65536 - length - 12;
    ASSERT_EQ(object.WriteFile(m_app, static_cast<int>(padding)), DCM_SUCCESS);
    ASSERT_EQ(std::filesystem::file_size(out), 65536u);
    CDcmObject back;
    EXPECT_TRUE(Read(back, out));
    EXPECT_EQ(Text(back, 0x00100020), "PAT001");
}

TEST_F(FileTest, TransferSyntaxOfFilesAndMessages)
{
    CDcmObject file;
    // The file does not exist and is not read. Until a read says otherwise, an opened object
    // reports implicit little endian.
    ASSERT_EQ(file.Open(Wide(tmpPath("none.dcm"))), DCM_SUCCESS);
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    EXPECT_EQ(file.GetTransferSyntax(&syntax), DCM_SUCCESS);
    EXPECT_EQ(syntax, IMPLICIT_LITTLE_ENDIAN);

    CDcmObject message;
    ASSERT_EQ(message.Create(), DCM_SUCCESS);
    message.SetValue(0x00100020, L"ID7");
    ASSERT_EQ(message.SetTransferSyntax(EXPLICIT_BIG_ENDIAN), DCM_SUCCESS);
    ASSERT_EQ(message.ToFile(Wide(tmpPath("tofile.dcm"))), DCM_SUCCESS);
    EXPECT_EQ(message.GetType(), DCMOBJECT_FILE);
    // Turning the message into a file has to enter its syntax in the meta information, as the UID
    // for explicit big endian. Going back to a message below keeps both the syntax and the data.
    EXPECT_EQ(Text(message, 0x00020010), "1.2.840.10008.1.2.2");
    ASSERT_EQ(message.ToMessage(), DCM_SUCCESS);
    EXPECT_EQ(message.GetTransferSyntax(&syntax), DCM_SUCCESS);
    EXPECT_EQ(syntax, EXPLICIT_BIG_ENDIAN);
    EXPECT_EQ(Text(message, 0x00100020), "ID7");

    // An object that was neither created nor opened has nothing to set a syntax on.
    CDcmObject none;
    EXPECT_EQ(none.SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN), DCM_FAILURE);
    EXPECT_EQ(CDcmObject::SetDefaultNLS(-1), DCM_FAILURE);
    // Starts at a value that is not expected back, so reading 0 proves that the call filled it in
    // and that the rejected -1 was not stored.
    int code = -5;
    CDcmObject::GetDefaultNLS(&code);
    EXPECT_EQ(code, 0);
}

TEST_F(FileTest, DuplicatesAreIndependent)
{
    CDcmObject file;
    const std::string path = MakeFile("sc8.dump", "dup.dcm");
    ASSERT_TRUE(Read(file, path));
    // The time stamp is taken before duplicating and compared afterwards. The copy keeps the same
    // file name, so this shows that duplicating did not write to that file.
    const auto modified = std::filesystem::last_write_time(path);
    CDcmObject copy;
    ASSERT_EQ(file.Duplicate(&copy, m_app), DCM_SUCCESS);
    EXPECT_EQ(copy.GetType(), DCMOBJECT_FILE);
    CString name;
    copy.GetFilename(name);
    EXPECT_EQ(utf8(name), path);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
    EXPECT_EQ(ValueBytes(copy, 0x7FE00010), ValueBytes(file, 0x7FE00010));

    // The duplicate takes the type its source has at that moment, so the same object now yields a
    // message.
    ASSERT_EQ(file.ToMessage(), DCM_SUCCESS);
    CDcmObject message;
    ASSERT_EQ(file.Duplicate(&message, m_app), DCM_SUCCESS);
    EXPECT_EQ(message.GetType(), DCMOBJECT_MESSAGE);
    // Changes the copy and then looks at the source, which would show the new value if the two
    // shared their data.
    message.SetValue(0x00100020, L"CHANGED");
    EXPECT_EQ(Text(file, 0x00100020), "PAT001");
    EXPECT_EQ(Text(message, 0x00100010), Text(file, 0x00100010));

    CDcmObject converted;
    // This overload converts to a given syntax. Both codec arguments are null, which is enough
    // between native syntaxes because no compression is involved.
    ASSERT_EQ(file.Duplicate(&converted, EXPLICIT_BIG_ENDIAN, nullptr, nullptr), DCM_SUCCESS);
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    converted.GetTransferSyntax(&syntax);
    EXPECT_EQ(syntax, EXPLICIT_BIG_ENDIAN);
    // Native to JPEG needs a compressor.
    EXPECT_EQ(file.Duplicate(&converted, static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE), nullptr, nullptr), DCM_FAILURE);
}

TEST_F(FileTest, ValidationFindsMissingAndMalformedValues)
{
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "valid.dcm")));
    ValErr_struct* error = nullptr;
    EXPECT_EQ(object.Validate(&error, Validation_Level1), DCM_SUCCESS);
    EXPECT_EQ(object.GetStatus(), MC_MESSAGE_VALIDATES);

    // Two different kinds of error are planted: the SOP Instance UID goes missing, and the Study
    // Date gets a text that is not a DICM date.
    object.DeleteAttribute(0x00080018);
    object.SetValue(0x00080020, L"2024-13-45");
    EXPECT_EQ(object.Validate(&error, Validation_Level1), DCM_FAILURE);
    ASSERT_NE(error, nullptr);
    // Validate hands over the first error itself and GetNextValidateError the following ones, so
    // the list starts with the first before the loop runs.
    std::vector<unsigned long> tags{error->Tag};
    while (object.GetNextValidateError(&error) == DCM_SUCCESS)
        tags.push_back(error->Tag);
    // Searching the list leaves the order of the errors open and allows others beside the two
    // planted ones.
    EXPECT_NE(std::find(tags.begin(), tags.end(), 0x00080018ul), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), 0x00080020ul), tags.end());
    // Checks one attribute by itself, which passes although the object as a whole does not.
    EXPECT_EQ(object.Validate(0x00100010, &error, Validation_Level1), DCM_SUCCESS);
}

// Values relabelled UN by an archive read with the dictionary's VR.
TEST_F(FileTest, ValuesStoredAsUnReadWithTheirDictionaryVr)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    // Creates an element marked UN and fills it with raw bytes, so the caller supplies the value
    // exactly as it is to be stored, padding and byte order included. The data set owns the
    // element once it is inserted.
    const auto putUn = [ds](const DcmTagKey& key, const std::string& value) {
        auto* element = new DcmOtherByteOtherWord(DcmTag(key, EVR_UN));
        element->putUint8Array(reinterpret_cast<const Uint8*>(value.data()), static_cast<unsigned long>(value.size()));
        ASSERT_TRUE(ds->insert(element).good());
    };
    ASSERT_TRUE(ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage).good());
    // The UID has 31 characters, and the added null byte brings it to the even length of 32. The
    // text read back must come without that padding.
    putUn(DCM_SOPInstanceUID, std::string("1.2.826.0.1.3680043.9.7431.15.1", 31) + '\0');
    putUn(DCM_Modality, "CT");
    // The length is given because the first byte is zero and would end a plain C string at once.
    // As little endian, 00 02 is 0x0200, or 512.
    putUn(DCM_Rows, std::string("\x00\x02", 2));
    const std::string path = tmpPath("un.dcm");
    // Explicit VR is needed because implicit VR stores no VR, and the UN marking would be lost in
    // the file.
    ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());

    CDcmObject object;
    ASSERT_TRUE(Read(object, path));
    EXPECT_EQ(Text(object, 0x00080018), "1.2.826.0.1.3680043.9.7431.15.1");
    EXPECT_EQ(Text(object, 0x00080060), "CT");
    int rows = 0;
    EXPECT_EQ(object.GetValue(0x00280010, &rows), DCM_SUCCESS);
    EXPECT_EQ(rows, 512);
}

namespace {

// A stand-in codec: a frame's "compressed" form is its bytes in reverse order. The output
// lives in the context until the next call or the release.
MC_STATUS ReverseBytes(int, void** context, unsigned long length, void* data, unsigned long* outLength,
                       void** outValue, int, int, int release)
{
    // Treats the caller's context slot as a pointer to a vector. The slot must hold null or what
    // an earlier call of this function left there.
    auto*& buffer = reinterpret_cast<std::vector<unsigned char>*&>(*context);
    // The release call frees the buffer and clears the slot, so a later call starts with a new
    // one. Releasing a slot that was not used is harmless, as deleting null does nothing.
    if (release != 0) {
        delete buffer;
        buffer = nullptr;
        return MC_NORMAL_COMPLETION;
    }
    // Made on first use and then reused for later frames, so the output of one call is overwritten
    // by the next.
    if (buffer == nullptr)
        buffer = new std::vector<unsigned char>;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Reversed iterators run from the last byte to the first: 1 2 3 becomes 3 2 1. Doing it twice
    // restores the input, so the same function can be registered for both directions.
    buffer->assign(std::make_reverse_iterator(bytes + length), std::make_reverse_iterator(bytes));
    *outLength = static_cast<unsigned long>(buffer->size());
    *outValue = buffer->data();
    return MC_NORMAL_COMPLETION;
}

// Adds up the size of the streamed pieces in a size_t that the caller has set to zero, and ignores
// their content.
MC_STATUS CountBytes(int, void* user, int size, void*, int, int)
{
    *static_cast<size_t*>(user) += static_cast<size_t>(size);
    return MC_NORMAL_COMPLETION;
}

// Reads the file with DCMTK, so the check does not depend on the object layer that wrote it. It
// reports the syntax UID of the file and returns an empty vector when there is no encapsulated
// pixel data.
std::vector<unsigned char> FirstFragment(const std::string& path, std::string& syntax)
{
    DcmFileFormat file;
    EXPECT_TRUE(file.loadFile(path.c_str()).good());
    syntax = DcmXfer(file.getDataset()->getOriginalXfer()).getXferID();
    DcmElement* element = nullptr;
    EXPECT_TRUE(file.getDataset()->findAndGetElement(DCM_PixelData, element).good());
    DcmPixelSequence* sequence = nullptr;
    auto* pixels = static_cast<DcmPixelData*>(element);
    if (pixels->getEncapsulatedRepresentation(file.getDataset()->getOriginalXfer(), nullptr, sequence).bad() ||
        sequence == nullptr)
        return {};
    DcmPixelItem* item = nullptr;
    Uint8* bytes = nullptr;
    // Item 0 is the offset table, so the first fragment is item 1.
    if (sequence->getItem(item, 1).bad() || item->getUint8Array(bytes).bad())
        return {};
    return {bytes, bytes + item->getLength()};
}

} // namespace

// Writing or streaming in a syntax that the pixel data are not in goes through the
// registered codec functions; the object keeps its own pixel data.
TEST_F(FileTest, RegisteredCodecFunctionsConvertWrittenAndStreamedPixels)
{
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "codec.dcm")));
    const std::vector<unsigned char> native = ValueBytes(object, 0x7FE00010);
    ASSERT_EQ(native.size(), 256U);
    // Sets the syntax for writing while the pixels in the object stay native. That mismatch is
    // what calls for a codec.
    ASSERT_EQ(object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(RLE)), DCM_SUCCESS);
    const std::string rle = tmpPath("codec-rle.dcm");
    ASSERT_EQ(object.RenameFile(Wide(rle)), DCM_SUCCESS);
    // Without functions the native pixels cannot be written encapsulated.
    EXPECT_EQ(object.WriteFile(m_app), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_CANNOT_CONVERT_PIXELS);

    ASSERT_EQ(object.RegisterCompressor(ReverseBytes, ReverseBytes), DCM_SUCCESS);
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS) << object.GetErrorMessage().GetString();
    std::string syntax;
    // The single frame of 256 bytes is even, so the fragment has no padding and equals the
    // reversed pixels exactly.
    EXPECT_EQ(FirstFragment(rle, syntax), std::vector<unsigned char>(native.rbegin(), native.rend()));
    EXPECT_EQ(syntax, "1.2.840.10008.1.2.5");
    EXPECT_EQ(ValueBytes(object, 0x7FE00010), native);
    size_t streamed = 0;
    // Starts at group 0008, past the meta information, and runs to the highest tag. The total must
    // exceed the 256 pixel bytes because the other attributes are streamed as well.
    EXPECT_EQ(object.WriteStream(0x00080000, 0xFFFFFFFF, static_cast<TRANSFER_SYNTAX>(RLE), &streamed, CountBytes),
              DCM_SUCCESS);
    EXPECT_GT(streamed, native.size());

    // And back: the encapsulated file written native through the decompression function.
    CDcmObject encapsulated;
    ASSERT_TRUE(Read(encapsulated, rle));
    ASSERT_EQ(encapsulated.RegisterCompressor(ReverseBytes, ReverseBytes), DCM_SUCCESS);
    ASSERT_EQ(encapsulated.SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN), DCM_SUCCESS);
    const std::string back = tmpPath("codec-back.dcm");
    ASSERT_EQ(encapsulated.RenameFile(Wide(back)), DCM_SUCCESS);
    ASSERT_EQ(encapsulated.WriteFile(m_app), DCM_SUCCESS) << encapsulated.GetErrorMessage().GetString();
    CDcmObject reread;
    ASSERT_TRUE(Read(reread, back));
    // The bytes were reversed once on the way to RLE and once on the way back, so the original
    // pixels must return.
    EXPECT_EQ(ValueBytes(reread, 0x7FE00010), native);
}
