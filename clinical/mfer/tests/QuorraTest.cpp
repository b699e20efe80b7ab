// MFER files against the tests' own writer and reader (data/mfer_oracle.py, written from
// the format's tag tables) and numpy's leads: what Quorra reads, builds, saves and refuses.
#include "mfer/Quorra.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testkit::Quote;
using testkit::RunTool;

namespace {

const fs::path kOracle = fs::path(PELIDOR_TEST_DATA) / "mfer_oracle.py";

// Gives a path in the tests' scratch folder, making the folder when needed. Names are not made
// unique, so a test that uses a name again overwrites the earlier file.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP);
    fs::create_directories(dir);
    return dir / name;
}

// Widens character by character without decoding, so it is meant for ASCII texts and paths.
CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

// Keeps the low byte of each character. Expectations with characters beyond ASCII are therefore
// compared as CString and not through this function.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

std::vector<unsigned char> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the oracle's raw samples, put together low byte first whatever the byte order of the MFER
// file or of the machine running the test.
std::vector<short> Samples(const std::string& rawPath)
{
    const std::vector<unsigned char> bytes = Bytes(rawPath);
    std::vector<short> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Runs the oracle script and returns what it printed. A failing run is reported with that output
// but does not stop the test, as EXPECT is not fatal.
std::string Python(const std::string& arguments)
{
    std::string output;
    EXPECT_EQ(RunTool("/usr/bin/python3 " + Quote(kOracle) + " " + arguments, &output), 0) << output;
    return output;
}

// Collects what the library tells its user.
struct Told {
    std::vector<std::string> messages;
    static void Note(const wchar_t* message, void* user)
    {
        // The user pointer is the Told given to SetNotify, so it must still exist whenever the
        // library may report. The message is copied here.
        static_cast<Told*>(user)->messages.push_back(Narrow(CString(message)));
    }
};

// The parameter is the kind of file the oracle is asked to make; it also names the scratch file.
class QuorraFile : public ::testing::TestWithParam<const char*> {};

// Every line of the oracle's expectation file against what the library reads.
TEST_P(QuorraFile, ReadsWhatTheOracleWrote)
{
    const fs::path file = Scratch(std::string(GetParam()) + ".mwf");
    // The oracle writes the MFER file and, beside it, the ".expect" file that is read line by line
    // below.
    Python("make " + std::string(GetParam()) + " " + Quote(file));
    Quorra mfer;
    Told told;
    mfer.SetNotify(Told::Note, &told);
    ASSERT_EQ(mfer.ReadMWF(Wide(file.string())), 1);
    // A well-formed file must be read without a single message to the user.
    EXPECT_TRUE(told.messages.empty());
    std::ifstream expect(file.string() + ".expect");
    for (std::string line; std::getline(expect, line);) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string what;
        int frame = 0;
        in >> what;
        // This line carries no frame number, so it has to be dealt with before the frame is read
        // from the stream.
        if (what == "frames") {
            unsigned count = 0;
            in >> count;
            EXPECT_EQ(mfer.GetFrameCount(), count);
            continue;
        }
        in >> frame;
        if (what == "rate") {
            int hz = 0;
            in >> hz;
            EXPECT_EQ(mfer.GetSamplingRate(frame), hz);
        } else if (what == "resolution") {
            double uv = 0;
            in >> uv;
            // The resolution is a computed double, so it is compared within a tolerance; the
            // sampling rate above is a whole number and must match exactly.
            EXPECT_NEAR(mfer.GetSamplingResolution(frame), uv, 1e-6);
        } else if (what == "waves") {
            unsigned waves = 0;
            in >> waves;
            EXPECT_EQ(mfer.GetWaveCount(frame), waves);
        } else if (what == "lead") {
            int slot = 0, code = 0;
            unsigned length = 0;
            std::string raw;
            in >> slot >> code >> length >> raw;
            const _LEADDATA* lead = mfer.GetLeadDataByIdx(frame, slot);
            // These two checks are fatal because the comparison below reads through the pointer
            // and over the given length.
            ASSERT_NE(lead, nullptr);
            EXPECT_EQ(lead->code, code);
            ASSERT_EQ(lead->length, length);
            EXPECT_EQ(std::vector<short>(lead->data, lead->data + length), Samples(raw));
            // Looks past the counted samples on purpose: a lead has at least 32 further samples in
            // its storage, and the last of them must be 0.
            EXPECT_EQ(lead->data[length + 31], 0); // the spare samples
            EXPECT_EQ(mfer.GetWaveDataLengthByCode(frame, code), length);
        } else if (what == "text") {
            int tag = 0;
            in >> tag;
            std::string text;
            // Takes the rest of the line, blanks included. The filter and value lines below take
            // one word, so their expected texts cannot contain a blank.
            std::getline(in >> std::ws, text);
            // For a tag with several values only the first one, position 0, is compared.
            const CString got = Quorra::IsMultipleTag(tag) ? mfer.GetMultipleTagValStr(frame, tag, 0)
                                                           : mfer.GetSingleTagValStr(frame, tag);
            EXPECT_EQ(Narrow(got), text);
        } else if (what == "filter") {
            int mode = 0;
            std::string text;
            in >> mode >> text;
            EXPECT_EQ(Narrow(mfer.GetFilter(frame, mode)), text);
        } else if (what == "value") {
            int code = 0;
            std::string text;
            in >> code >> text;
            EXPECT_EQ(Narrow(mfer.GetMeasurementValue(frame, code)), text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuorraFile,
                         ::testing::Values("le12", "be12", "le8", "be8", "nocodes8", "seq3", "frames3", "end128"));

TEST(Quorra, AFileEndingInAnItemAfterTheWaveformHasTwoFrames)
{
    const fs::path file = Scratch("end.mwf");
    Python("make end128 " + Quote(file));
    Quorra mfer;
    ASSERT_EQ(mfer.ReadMWF(Wide(file.string())), 1);
    ASSERT_EQ(mfer.GetFrameCount(), 2u);
    // The item after the waveform opens a second frame, which holds just that item: tag 128 with
    // length 0.
    EXPECT_EQ(mfer.GetRawTagCount(1), 1);
    EXPECT_EQ(mfer.GetRawTag(1, 0), 128);
    EXPECT_EQ(mfer.GetRawLength(1, 0), 0);
    EXPECT_EQ(mfer.GetSpecificTagCount(1, 128), 1);
    EXPECT_EQ(mfer.GetSamplingRate(1), -1); // definitions do not carry over
}

// Builds a file item by item, saves it, and checks the bytes against the oracle's writer.
TEST(Quorra, BuiltFilesSaveTheBytesTheOracleWritesAndReadBack)
{
    Quorra mfer;
    ASSERT_EQ(mfer.NewMWF(1), 1);
    // A second NewMWF is refused while a file is already open in the object.
    EXPECT_EQ(mfer.NewMWF(0), 0);
    ASSERT_EQ(mfer.AddFrame(), 0);
    // The add calls return the item's position in the frame's raw list, counted from 0 over all
    // tags. Value 1 of tag 1 selects little-endian order, as the bytes expected below show.
    EXPECT_EQ(mfer.AddNumericTag(0, 1, 1), 0);
    EXPECT_EQ(mfer.AddNumericTag(0, 4, 500), 1);
    EXPECT_EQ(mfer.AddNumericTag(0, 5, 1), 2);
    EXPECT_EQ(mfer.AddNumericTag(0, 6, 1), 3);
    EXPECT_EQ(mfer.AddChannelInfo(0, 0, 1), 4);
    // 127 is the largest length that fits in a single length byte, and 128 the smallest that needs
    // the longer form, so both ways of writing a length are covered.
    const std::string long127(127, 'a');
    const std::string long128(128, 'b');
    EXPECT_EQ(mfer.AddStringTag(0, 200, Wide(long127)), 5);
    EXPECT_EQ(mfer.AddStringTag(0, 201, Wide(long128)), 6);
    std::vector<short> samples(500);
    for (int i = 0; i < 500; ++i)
        samples[static_cast<size_t>(i)] = static_cast<short>(i * 131 - 32000);
    EXPECT_EQ(mfer.AddWaveform(0, samples.data(), 500), 7);
    // Preparing the leads again after the waveform: the lead is there before saving.
    ASSERT_NE(mfer.GetWaveDataByCode(0, 1), nullptr);
    const fs::path file = Scratch("built.mwf");
    ASSERT_EQ(mfer.SaveMWF(Wide(file.string())), 1);

    std::string hex200, hex201, wav;
    for (char c : long127)
        hex200 += "61", (void)c;
    for (char c : long128)
        hex201 += "62", (void)c;
    for (short s : samples) {
        // Four hexadecimal digits and the closing zero. The low byte comes first, matching the
        // byte order item.
        char two[5];
        std::snprintf(two, sizeof two, "%02x%02x", static_cast<unsigned>(s) & 0xFF,
                      (static_cast<unsigned>(s) >> 8) & 0xFF);
        wav += two;
    }
    // One item to a line: the tag, the channel or -1 when it has none, and the value in
    // hexadecimal. 500 appears as f4010000, and the attribute of channel 0 carries lead code 1.
    const std::string items = "1 -1 01\n4 -1 f4010000\n5 -1 01000000\n6 -1 01000000\n63 0 090401000000\n"
                              "200 -1 " +
                              hex200 + "\n201 -1 " + hex201 + "\n30 -1 " + wav + "\n";
    // The saved file is checked in two ways: decoded by the oracle it must give this list, and the
    // list encoded by the oracle must give the same bytes, lengths included.
    EXPECT_EQ(Python("items " + Quote(file)), items);
    const fs::path list = Scratch("built.items");
    std::ofstream(list) << items;
    const fs::path oracle = Scratch("built.oracle.mwf");
    Python("encode " + Quote(list) + " " + Quote(oracle));
    EXPECT_EQ(Bytes(file), Bytes(oracle));

    // A fresh object reads the file, so nothing kept from building it can hide a mistake in the
    // saved bytes.
    Quorra back;
    ASSERT_EQ(back.ReadMWF(Wide(file.string())), 1);
    ASSERT_EQ(back.GetFrameCount(), 1u);
    EXPECT_EQ(back.GetSingleTagVal(0, 1), 1);
    ASSERT_EQ(back.GetWaveCount(0), 1u);
    const _LEADDATA* lead = back.GetLeadDataByIdx(0, 0);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->code, 1);
    EXPECT_EQ(std::vector<short>(lead->data, lead->data + lead->length), samples);
    EXPECT_EQ(Narrow(back.GetMultipleTagValStr(0, 201, 0)), long128);
}

TEST(Quorra, WithoutAByteOrderItemAFileReadsBigEndian)
{
    Quorra mfer;
    // Values are built in little-endian order, but no item in the file says so.
    mfer.NewMWF(1);
    mfer.AddFrame();
    mfer.AddNumericTag(0, 4, 500);
    const fs::path file = Scratch("nable.mwf");
    ASSERT_EQ(mfer.SaveMWF(Wide(file.string())), 1);
    Quorra back;
    ASSERT_EQ(back.ReadMWF(Wide(file.string())), 1);
    // 500 was saved as F4 01 00 00; read with the high byte first, these bytes are 0xF4010000.
    EXPECT_EQ(back.GetSingleTagVal(0, 4), static_cast<int>(0xF4010000u));
}

TEST(Quorra, FailedSavesLeaveTheEarlierFile)
{
    const fs::path file = Scratch("kept.mwf");
    // Three bytes that stand for the earlier file. They differ from what the later save writes, so
    // each outcome can be told from the contents.
    WriteBytes(file, {1, 1, 1});
    Quorra empty;
    empty.NewMWF(0);
    EXPECT_EQ(empty.SaveMWF(Wide(file.string())), 0); // nothing to write
    EXPECT_EQ(Bytes(file), (std::vector<unsigned char>{1, 1, 1}));

    Quorra mfer;
    Told told;
    mfer.SetNotify(Told::Note, &told);
    mfer.NewMWF(0);
    mfer.AddFrame();
    mfer.AddNumericTag(0, 1, 0);
    // Saving goes through a file with ".saving" added to the name. A folder of that name makes
    // opening it fail.
    fs::create_directories(file.string() + ".saving"); // the file beside cannot be made
    EXPECT_EQ(mfer.SaveMWF(Wide(file.string())), 0);
    EXPECT_EQ(Bytes(file), (std::vector<unsigned char>{1, 1, 1}));
    ASSERT_EQ(told.messages.size(), 1u);
    // The message names the file the user asked for, not the one beside it.
    EXPECT_EQ(told.messages[0], "(" + file.string() + ") file could not be opened.");
    fs::remove(file.string() + ".saving");
    EXPECT_EQ(mfer.SaveMWF(Wide(file.string())), 1);
    // With the folder gone the same object can save: tag 1, length 1, value 0 replace the old
    // bytes.
    EXPECT_EQ(Bytes(file), (std::vector<unsigned char>{1, 1, 0}));
}

TEST(Quorra, MissingAndReadOnlyFiles)
{
    Quorra mfer;
    Told told;
    mfer.SetNotify(Told::Note, &told);
    const fs::path missing = Scratch("missing.mwf");
    EXPECT_EQ(mfer.ReadMWF(Wide(missing.string())), 0);
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_EQ(told.messages[0], "(" + missing.string() + ") file could not be opened.");
    EXPECT_EQ(mfer.GetFrameCount(), 0u);
    // Even after a failed read the object counts as in use, so CloseMWF has to come before NewMWF.
    EXPECT_EQ(mfer.NewMWF(1), 0);
    mfer.CloseMWF();
    EXPECT_EQ(mfer.NewMWF(1), 1);

    const fs::path file = Scratch("readonly.mwf");
    Python("make le12 " + Quote(file));
    // Without write permission the file must still open, so reading may not ask for write access.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Quorra reader;
    EXPECT_EQ(reader.ReadMWF(Wide(file.string())), 1);
    // The file is not held once read.
    EXPECT_TRUE(fs::remove(file));
}

// Values written through the API and read as numbers and texts.
TEST(Quorra, TagValuesAsNumbersAndTexts)
{
    Quorra mfer;
    mfer.NewMWF(0);
    mfer.AddFrame();
    // The arguments are frame, mantissa, exponent and unit: 1000 times ten to the power 0, unit 0,
    // is 1000 Hz.
    mfer.AddSamplingRate(0, 1000, 0, 0);
    EXPECT_EQ(mfer.GetSamplingRate(0), 1000);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 11)), "1000 Hz");
    mfer.AddSamplingRate(0, 1, -3, 1); // the same item, overwritten
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 11)), "0.001 Sec");
    // 1 with exponent -3 and unit 1 is an interval of 0.001 seconds, whose reciprocal is again
    // 1000.
    EXPECT_EQ(mfer.GetSamplingRate(0), 1000);
    EXPECT_EQ(mfer.GetSpecificTagCount(0, 11), 1);
    mfer.AddSamplingResolution(0, 5, -6, 0);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 12)), "0.000005 Volt");
    // The whole-number reader cuts 0.000005 down to 0.
    EXPECT_EQ(mfer.GetSingleTagVal(0, 12), 0);
    mfer.AddSamplingResolution(0, 25, -1, 11);
    // 25 with exponent -1 is 2.5, and unit 11 selects the ohm sign.
    EXPECT_EQ(mfer.GetSingleTagValStr(0, 12), CString(L"2.5 \u2126"));

    EXPECT_GE(mfer.AddStringTag(0, 132, L"female"), 0);
    EXPECT_EQ(mfer.GetSingleTagVal(0, 132), 2);
    // Only the full names are known, so an abbreviation adds nothing.
    EXPECT_EQ(mfer.AddStringTag(0, 132, L"F"), -1);
    EXPECT_GE(mfer.AddStringTag(0, 131, L"45^0^1970-3-12"), 0);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 131)), "45^0^1970-3-12");
    // The empty field for the days makes the whole text unacceptable.
    EXPECT_EQ(mfer.AddStringTag(0, 131, L"45^^1970-3-12"), -1);
    EXPECT_GE(mfer.AddStringTag(0, 133, L"2011-05-17^10:20:30"), 0);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 133)), "2011-05-17^10:20:30");
    EXPECT_GE(mfer.AddStringTag(0, 2, L"1.2.3"), 0);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 2)), "1.2.3");
    EXPECT_GE(mfer.AddStringTag(0, 129, CString(L"Caf\u00e9 \u4e2d")), 0);
    // The accented letter fits in one byte and survives; the Chinese character does not and
    // becomes a question mark.
    EXPECT_EQ(mfer.GetSingleTagValStr(0, 129), CString(L"Caf\u00e9 ?"));

    EXPECT_GE(mfer.AddStringTag(0, 17, L"LPF:150Hz BEF:60Hz"), 0);
    EXPECT_EQ(Narrow(mfer.GetFilter(0, 1)), "60H");
    EXPECT_EQ(Narrow(mfer.GetFilter(0, 2)), "");
    // A mode outside 0 to 2 returns the text unchanged.
    EXPECT_EQ(Narrow(mfer.GetFilter(0, 7)), "LPF:150Hz BEF:60Hz");

    EXPECT_GE(mfer.AddMeasurementValue(0, 3, -5, L"PR"), 0);
    EXPECT_EQ(Narrow(mfer.GetMultipleTagValStr(0, 66, 0)), "3^-5^PR");
    // 6 bytes of code and value and 33 of text are one more than the 38 the reader takes: the item
    // is added, but its text reads as empty.
    EXPECT_GE(mfer.AddMeasurementValue(0, 4, 1, CString(std::wstring(33, L'x').c_str())), 0); // 39 bytes
    EXPECT_EQ(Narrow(mfer.GetMultipleTagValStr(0, 66, 1)), "");
    EXPECT_EQ(Narrow(mfer.GetMeasurementValue(0, 3)), ""); // only values read from a file are indexed

    // Setting replaces the value of a single-valued tag that is present, as 129 is here. Tag 17 is
    // present too but takes several values, and tag 4 was never added, so both are refused.
    EXPECT_EQ(mfer.SetStringTag(0, 129, L"Plain"), 1);
    EXPECT_EQ(Narrow(mfer.GetSingleTagValStr(0, 129)), "Plain");
    EXPECT_EQ(mfer.SetStringTag(0, 17, L"x"), 0);
    EXPECT_EQ(mfer.SetStringTag(0, 22, L"x"), 0);
    EXPECT_EQ(mfer.SetNumericTag(0, 4, 1), 0);
    EXPECT_EQ(mfer.AddNumericTag(0, 11, 5), -1); // no numeric writer
    EXPECT_EQ(mfer.AddNumericTag(3, 4, 5), -1);  // no such frame

    EXPECT_EQ(Quorra::IsMultipleTag(17), 1);
    EXPECT_EQ(Quorra::IsMultipleTag(11), 0);
    EXPECT_EQ(Quorra::IsMultipleTag(200), 1);
}

TEST(Quorra, RemovedTagsLeaveHolesAndComeBackAtANewPosition)
{
    Quorra mfer;
    mfer.NewMWF(1);
    mfer.AddFrame();
    // Removing a tag that the frame does not hold still succeeds; only a missing frame, as at the
    // end of this test, gives 0.
    EXPECT_EQ(mfer.RemoveTag(0, 4), 1);
    EXPECT_EQ(mfer.AddNumericTag(0, 4, 7), 0);
    EXPECT_EQ(mfer.AddNumericTag(0, 5, 2), 1);
    EXPECT_EQ(mfer.RemoveTag(0, 4), 1);
    // The position stays in the raw list with tag -1, so the positions of later items do not
    // shift.
    EXPECT_EQ(mfer.GetRawTag(0, 0), -1);
    EXPECT_EQ(mfer.GetSingleTagVal(0, 4), -1);
    EXPECT_EQ(mfer.AddNumericTag(0, 4, 9), 2);
    // The count includes the hole at position 0: a hole, tag 5 and the new tag 4.
    EXPECT_EQ(mfer.GetRawTagCount(0), 3);
    EXPECT_EQ(mfer.GetSingleTagVal(0, 4), 9);
    EXPECT_EQ(mfer.RemoveTag(5, 4), 0);
}

// Damaged files: a result, never a read outside the data (the sanitizer build shows that).
TEST(Quorra, DamagedFilesAreRefusedOrReadWithoutLeads)
{
    const fs::path good = Scratch("good.mwf");
    Python("make le8 " + Quote(good));
    const std::vector<unsigned char> bytes = Bytes(good);
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
        int result;
    };
    std::vector<Damage> damages;
    damages.push_back({"truncated", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)}, 0});
    // A single byte is a tag number with no length after it.
    damages.push_back({"truncated in a header", {bytes.begin(), bytes.begin() + 1}, 0});
    // With the top bit set, the low seven bits tell how many length bytes follow. Counts of 0, 5,
    // 6, 7 and 8 must all be refused.
    for (unsigned char form : {0x80, 0x85, 0x86, 0x87, 0x88}) {
        std::vector<unsigned char> b = bytes;
        b[1] = form; // the byte order item's length
        damages.push_back({"length form", b, 0});
    }
    std::vector<unsigned char> past = bytes;
    // Claims a value of 127 bytes for the byte order item, which has one.
    past[1] = 0x7F;
    damages.push_back({"length past the end", past, 0});
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const fs::path file = Scratch("damaged.mwf");
        WriteBytes(file, d.bytes);
        Quorra mfer;
        EXPECT_EQ(mfer.ReadMWF(Wide(file.string())), d.result);
        // After a refused read no lead may be handed out.
        EXPECT_EQ(mfer.GetLeadDataByIdx(0, 0), nullptr);
    }

    // Structural damage written by the oracle from an item list.
    const std::string head = "1 -1 01\n4 -1 04000000\n6 -1 01000000\n";
    // Attributes for two channels, 0 and 1, with the lead codes 1 and 2. The head above gives four
    // samples to a block and one sequence.
    const std::string att = "63 0 090401000000\n63 1 090402000000\n";
    // Here the items themselves are well formed and only their contents disagree, so the read
    // succeeds and the damage shows in the wave count and the leads.
    struct Built {
        const char* name;
        std::string items;
        unsigned waves;
        bool leads;
        short first; // the first two samples of lead 0, and 0 after them
        short second;
    };
    // In the first case two channels of four samples need 16 bytes and only 4 are there: lead 0
    // gets 1 and 2, and the rest stays 0. In the last case the block length and the sequences are
    // both 0x7FFFFFFF, so their product is far beyond 32 bits and no lead may be made.
    const Built built[] = {
        {"short waveform", head + "5 -1 02000000\n" + att + "30 -1 01000200\n", 2, true, 1, 2},
        {"attributes unlike the channels", head + "5 -1 03000000\n" + att + "30 -1 010002000300040005000600\n", 3,
         false, 0, 0},
        // The slots are made before the channel is found outside them: unread, code -1.
        {"channel beyond the slots", head + "5 -1 01000000\n63 9 090401000000\n30 -1 0100020003000400\n", 1, true, 0,
         0},
        {"no attributes", head + "5 -1 01000000\n30 -1 0100020003000400\n", 0, false, 0, 0},
        {"counts beyond any recording",
         "1 -1 01\n4 -1 ffffff7f\n6 -1 ffffff7f\n5 -1 01000000\n63 0 090401000000\n"
         "30 -1 0100\n",
         1, false, 0, 0},
    };
    for (const Built& b : built) {
        SCOPED_TRACE(b.name);
        const fs::path list = Scratch("damaged.items");
        std::ofstream(list) << b.items;
        const fs::path file = Scratch("structural.mwf");
        Python("encode " + Quote(list) + " " + Quote(file));
        Quorra mfer;
        EXPECT_EQ(mfer.ReadMWF(Wide(file.string())), 1);
        EXPECT_EQ(mfer.GetWaveCount(0), b.waves);
        const _LEADDATA* lead = mfer.GetLeadDataByIdx(0, 0);
        EXPECT_EQ(lead != nullptr, b.leads);
        if (lead != nullptr) {
            // The lead's length comes from the block length and the sequences, four times one, and
            // not from the number of waveform bytes present.
            EXPECT_EQ(lead->length, 4u);
            EXPECT_EQ(lead->data[0], b.first);
            EXPECT_EQ(lead->data[1], b.second);
            EXPECT_EQ(lead->data[2], 0);
        }
    }
}

TEST(Quorra, ARepeatedSingleTagIsToldAndTheLaterValueKept)
{
    const fs::path list = Scratch("repeat.items");
    // The file has no byte order item, so the values are written with the high byte first and read
    // as 1 and 2.
    std::ofstream(list) << "4 -1 00000001\n4 -1 00000002\n";
    const fs::path file = Scratch("repeat.mwf");
    Python("encode " + Quote(list) + " " + Quote(file));
    Quorra mfer;
    Told told;
    mfer.SetNotify(Told::Note, &told);
    ASSERT_EQ(mfer.ReadMWF(Wide(file.string())), 1);
    // One repeat gives one message, with the tag number in it.
    EXPECT_EQ(told.messages, std::vector<std::string>{"Multiple Tag...(4)"});
    EXPECT_EQ(mfer.GetSingleTagVal(0, 4), 2);
    EXPECT_EQ(mfer.GetRawTag(0, 0), -1); // the replaced item is gone from the raw list
    EXPECT_EQ(mfer.GetRawTag(0, 1), 4);
}

} // namespace

namespace {

// A hundred thousand and a million tiny items of one single-valued tag (the block length): each
// replaces the one before, the last value is kept, and the raw list holds the last alone.
TEST(Quorra, ManyRepeatsOfATagKeepTheLastAndTheRawListItsItemAlone)
{
    for (const int count : {100000, 1000000}) {
        SCOPED_TRACE(count);
        std::vector<unsigned char> bytes;
        bytes.reserve(static_cast<size_t>(count) * 6);
        for (int i = 0; i < count; ++i) {
            // Tag 4, length 4 and a value of four bytes with the high byte first. The last byte
            // runs from 1 to 200, so neighbouring items differ and no value is 0.
            const unsigned char value[] = {4, 4, 0, 0, 0, static_cast<unsigned char>(1 + i % 200)};
            bytes.insert(bytes.end(), std::begin(value), std::end(value));
        }
        const fs::path file = Scratch("repeats.mwf");
        WriteBytes(file, bytes);
        Quorra mfer;
        ASSERT_EQ(mfer.ReadMWF(Wide(file.string())), 1);
        // For both counts the last index leaves 199 when divided by 200, so the value kept is 200.
        EXPECT_EQ(mfer.GetSingleTagVal(0, 4), 1 + (count - 1) % 200);
        EXPECT_EQ(mfer.GetRawTag(0, count - 1), 4);
        // The last item keeps the position at which it was read, count - 1, and the one before it
        // has become a hole.
        EXPECT_EQ(mfer.GetRawTag(0, count - 2), -1);
    }
}

} // namespace
