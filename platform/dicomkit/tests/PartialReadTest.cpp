// Headers read in part (MC_Open_File_Header): the attributes asked for come from the part, an
// attribute the file does not hold is answered absent without more, and anything else parses
// the whole from the bytes read. Whatever a file holds, every answer is the one a whole read of
// it gives, and the whole comes back as dcmdump reads the file. Files the layer does not lay out
// itself (implicit VR, big endian, deflated, without pixel data, truncated, damaged, nested ten
// thousand deep, a million attributes) are read whole at once, with the whole read's status.
#include "dicomkit/McKit.h"
#include "dicomkit/internal/Registry.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace partialreadtest {

using dicomkit::Registry;

std::string Le16(uint32_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Le32(uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

std::string Tag(uint32_t tag)
{
    return Le16(tag >> 16) + Le16(tag & 0xFFFF);
}

bool LongForm(const std::string& vr)
{
    for (const char* name : {"OB", "OW", "OF", "OD", "OL", "SQ", "UC", "UN", "UR", "UT"})
        if (vr == name)
            return true;
    return false;
}

// An explicit VR little endian attribute, its value as given (an odd length stays odd).
std::string Element(uint32_t tag, const std::string& vr, const std::string& value)
{
    if (LongForm(vr))
        return Tag(tag) + vr + std::string(2, '\0') + Le32(static_cast<uint32_t>(value.size())) + value;
    return Tag(tag) + vr + Le16(static_cast<uint32_t>(value.size())) + value;
}

constexpr uint32_t kUndefined = 0xFFFFFFFF;

std::string Item(const std::string& content, bool undefined)
{
    if (undefined)
        return Tag(0xFFFEE000) + Le32(kUndefined) + content + Tag(0xFFFEE00D) + Le32(0);
    return Tag(0xFFFEE000) + Le32(static_cast<uint32_t>(content.size())) + content;
}

std::string Sequence(uint32_t tag, const std::vector<std::string>& items, bool undefined)
{
    std::string body;
    for (const std::string& item : items)
        body += item;
    if (undefined)
        return Tag(tag) + "SQ" + std::string(2, '\0') + Le32(kUndefined) + body + Tag(0xFFFEE0DD) + Le32(0);
    return Tag(tag) + "SQ" + std::string(2, '\0') + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Part10(const std::string& dataset)
{
    const std::string uid = "1.2.826.0.1.3680043.10.1437.77.1";
    std::string meta = Element(0x00020001, "OB", std::string("\0\1", 2)) +
                       Element(0x00020002, "UI", std::string("1.2.840.10008.5.1.4.1.1.2") + '\0') +
                       Element(0x00020003, "UI", uid) +
                       Element(0x00020010, "UI", std::string("1.2.840.10008.1.2.1") + '\0');
    return std::string(128, '\0') + "DICM" + Element(0x00020000, "UL", Le32(static_cast<uint32_t>(meta.size()))) +
           meta + dataset;
}

// What a scanner writes, with what readers trip over: a non-Latin character set, an odd value
// length, private groups, sequences of both encodings nested in one another, an unknown value.
std::string ScannerDataset(bool pixels)
{
    const std::string code =
        Element(0x00080100, "SH", "T-D3000 ") + Element(0x00080102, "SH", "SRT ") + Element(0x00080104, "LO", "Chest ");
    const std::string nested = Sequence(0x00082228, {Item(code, false)}, false);
    std::string data = Element(0x00080005, "CS", "ISO_IR 192") + Element(0x00080008, "CS", "ORIGINAL\\PRIMARY ") +
                       Element(0x00080016, "UI", std::string("1.2.840.10008.5.1.4.1.1.2") + '\0') +
                       Element(0x00080018, "UI", "1.2.826.0.1.3680043.10.1437.77.1") + Element(0x00080060, "CS", "CT") +
                       Element(0x00080070, "LO", "Pelid") + Element(0x00081030, "LO", "CT CAP") +
                       Sequence(0x00082218, {Item(code + nested, true)}, true);
    data += Element(0x00090010, "LO", "PELIDOR SCANNER ") + Element(0x00091000, "DS", "0.5 ") +
            Element(0x00091001, "LO", "private value 1 ") + Element(0x00091002, "SH", "V2") +
            Element(0x00091003, "UN", std::string("\1\2\3\4", 4));
    data +=
        Element(0x00100010, "PN",
                "\xCE\x97\xCE\xBB\xCE\xAF\xCE\xB1\xCF\x82^\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82") +
        Element(0x00100020, "LO", "7 ") + Element(0x00180050, "DS", "1.5 ");
    data += Element(0x00190010, "LO", "PELIDOR SCANNER ") + Element(0x00191001, "LO", "retake");
    data += Element(0x00200013, "IS", "12") + Element(0x00200032, "DS", "0\\0\\18.5") +
            Element(0x00200037, "DS", "1\\0\\0\\0\\1\\0 ") +
            Sequence(0x00209221, {Item(Element(0x00209164, "UI", std::string("1.2.3") + '\0'), false)}, false);
    data += Element(0x00280002, "US", Le16(1)) + Element(0x00280004, "CS", "MONOCHROME2 ") +
            Element(0x00280010, "US", Le16(4)) + Element(0x00280011, "US", Le16(4)) +
            Element(0x00280030, "DS", "0.5\\0.5 ") + Element(0x00280100, "US", Le16(16)) +
            Element(0x00281050, "DS", "40\\400 ") + Element(0x00281051, "DS", "400\\1500");
    data += Sequence(0x00400275, {Item(Element(0x00401001, "SH", "RP124 "), true), Item(std::string(), false)}, true);
    if (pixels)
        data += Element(0x7FE00010, "OW", std::string(32, '\x11'));
    return data;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The same file as DCMTK writes it in another syntax.
std::string Rewritten(const std::string& name, const std::string& bytes, E_TransferSyntax syntax)
{
    const std::string from = WriteFile(name + ".explicit", bytes);
    DcmFileFormat file;
    if (file.loadFile(from.c_str()).bad() ||
        file.saveFile((std::string(PELIDOR_TEST_TMP) + "/" + name).c_str(), syntax).bad())
        return std::string();
    std::ifstream in(std::string(PELIDOR_TEST_TMP) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caller's pieces: a few KiB at a time, as the loader hands a file over.
struct Feed {
    const std::string* bytes = nullptr;
    size_t at = 0;
};

MC_STATUS FeedPieces(char*, void* userInfo, int* size, void** buffer, int isFirst, int* isLast)
{
    constexpr size_t kPiece = 4096;
    auto* feed = static_cast<Feed*>(userInfo);
    if (isFirst)
        feed->at = 0;
    const size_t piece = std::min(kPiece, feed->bytes->size() - feed->at);
    *buffer = const_cast<char*>(feed->bytes->data() + feed->at);
    *size = static_cast<int>(piece);
    feed->at += piece;
    *isLast = feed->at == feed->bytes->size() ? 1 : 0;
    return MC_NORMAL_COMPLETION;
}

struct Answer {
    MC_STATUS status;
    std::string value;
    bool operator==(const Answer& other) const { return status == other.status && value == other.value; }
};

std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    return out << answer.status << " [" << answer.value << "]";
}

// The first value and every next one, as the records read them.
Answer Values(int id, uint32_t tag)
{
    std::array<char, 4096> buffer{};
    Answer answer{MC_Get_Value_To_String(id, tag, static_cast<int>(buffer.size()), buffer.data()), {}};
    if (answer.status != MC_NORMAL_COMPLETION)
        return answer;
    answer.value = buffer.data();
    while (MC_Get_Next_Value_To_String(id, tag, static_cast<int>(buffer.size()), buffer.data()) == MC_NORMAL_COMPLETION)
        answer.value += std::string("|") + buffer.data();
    return answer;
}

class PartialRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&m_app, "PARTIAL"), MC_NORMAL_COMPLETION);
    }
    void TearDown() override
    {
        MC_Release_Application(&m_app);
        MC_Library_Release();
    }

    // A file read to the pixel data, whole or with `wanted` in part; its id (0 when it did not read).
    int Read(const std::string& bytes, const std::vector<unsigned long>* wanted, MC_STATUS& status, long& offset)
    {
        int id = 0;
        EXPECT_EQ(MC_Create_Empty_File(&id, "partial.dcm"), MC_NORMAL_COMPLETION);
        Feed feed{&bytes};
        offset = -1;
        status = wanted ? MC_Open_File_Header(m_app, id, &feed, 0x7FE00010, &offset, FeedPieces, wanted->data(),
                                              static_cast<int>(wanted->size()))
                        : MC_Open_File_Upto_Tag(m_app, id, &feed, 0x7FE00010, &offset, FeedPieces);
        return id;
    }

    static bool HeldInPart(int id)
    {
        auto lock = Registry::lock();
        const dicomkit::ObjectEntry* entry = Registry::instance().peek(id);
        return entry != nullptr && entry->light != nullptr;
    }

    static std::vector<uint32_t> TopLevelTags(int id)
    {
        std::vector<uint32_t> tags;
        auto lock = Registry::lock();
        const dicomkit::ObjectEntry* entry = Registry::instance().find(id);
        for (DcmItem* container : {static_cast<DcmItem*>(entry->meta), entry->data})
            for (DcmObject* object = container->nextInContainer(nullptr); object;
                 object = container->nextInContainer(object))
                tags.push_back(static_cast<uint32_t>(object->getTag().getGroup()) << 16 |
                               object->getTag().getElement());
        return tags;
    }

    // The whole tree as dcmdump prints it.
    static std::string Printed(int id)
    {
        std::ostringstream out;
        auto lock = Registry::lock();
        const dicomkit::ObjectEntry* entry = Registry::instance().find(id);
        if (entry == nullptr || entry->owner == nullptr)
            return "(none)";
        entry->owner->print(out, DCMTypes::PF_shortenLongTagValues);
        return out.str();
    }

    int m_app = 0;
};

std::string Dcmdump(const std::string& path)
{
    std::string text;
    if (FILE* pipe = popen(("dcmdump -q '" + path + "'").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), got);
        pclose(pipe);
    }
    return text;
}

TEST_F(PartialRead, EveryAnswerIsTheWholeReadsAndTheWholeComesBackAsDcmdumpReadsIt)
{
    const std::string scanner = Part10(ScannerDataset(true));
    const std::string bare = Part10(ScannerDataset(false));
    // A header longer than a piece: its pieces are gathered.
    const std::string longer =
        Part10(Element(0x00080005, "CS", "ISO_IR 100") + Element(0x00080060, "CS", "CT") +
               Element(0x00204000, "LT", std::string(9000, 'c')) + Element(0x00280010, "US", Le16(4)) +
               Element(0x7FE00010, "OW", std::string(8, 0)));
    std::string deep = Part10(Element(0x00080060, "CS", "SR"));
    for (int level = 0; level < 10000; ++level)
        deep += Tag(0x0040A730) + "SQ" + std::string(2, '\0') + Le32(kUndefined) + Tag(0xFFFEE000) + Le32(kUndefined);
    std::string many = Part10(Element(0x00080060, "CS", "CT"));
    for (uint32_t i = 0; i < 1000000; ++i)
        many += Element((0x0011u + 2 * (i / 60000)) << 16 | (0x1000 + i % 60000), "SH", "V" + std::to_string(i % 10));
    std::string damaged = scanner;
    damaged.replace(damaged.find(Tag(0xFFFEE000) + Le32(kUndefined) + Element(0x00401001, "SH", "RP124 ")), 4,
                    Tag(0x00401001));
    const struct {
        const char* name;
        std::string bytes;
        bool inPart;
        bool everyTag; // each attribute compared (not for the million)
    } cases[] = {
        {"scanner.dcm", scanner, true, true},
        {"longer.dcm", longer, true, true},
        {"bare.dcm", bare, false, true},
        {"implicit.dcm", Rewritten("implicit.dcm", bare, EXS_LittleEndianImplicit), false, true},
        {"big.dcm", Rewritten("big.dcm", bare, EXS_BigEndianExplicit), false, true},
        {"deflated.dcm", Rewritten("deflated.dcm", bare, EXS_DeflatedLittleEndianExplicit), false, true},
        {"truncated.dcm", scanner.substr(0, scanner.size() - 300), false, true},
        {"damaged.dcm", damaged, false, true},
        {"deep.dcm", deep, false, true},
        {"many.dcm", many, false, false},
    };
    const std::vector<unsigned long> wanted{0x00080060, 0x00100010, 0x00280010, 0x00280011, 0x00280030,
                                            0x00200013, 0x00281050, 0x00181030, 0x00091001, 0x00400275};
    // Asked for and in the part, absent, and neither (each of the latter parses the whole).
    const std::vector<uint32_t> fromPart{0x00020010, 0x00080005, 0x00080060, 0x00100010, 0x00280030,
                                         0x00281050, 0x00181030, 0x00321060, 0x00280008};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        MC_STATUS wholeStatus = MC_NORMAL_COMPLETION;
        MC_STATUS partStatus = MC_NORMAL_COMPLETION;
        long wholeOffset = 0;
        long partOffset = 0;
        int whole = Read(c.bytes, nullptr, wholeStatus, wholeOffset);
        int part = Read(c.bytes, &wanted, partStatus, partOffset);
        EXPECT_EQ(partStatus, wholeStatus);
        EXPECT_EQ(partOffset, wholeOffset);
        EXPECT_EQ(HeldInPart(part), c.inPart);
        if (wholeStatus == MC_NORMAL_COMPLETION) {
            for (uint32_t tag : fromPart)
                EXPECT_EQ(Values(part, tag), Values(whole, tag)) << std::hex << tag;
            EXPECT_EQ(HeldInPart(part), c.inPart);
            if (!c.everyTag) {
                MC_Free_File(&whole);
                MC_Free_File(&part);
                continue;
            }
            for (uint32_t tag : TopLevelTags(whole))
                EXPECT_EQ(Values(part, tag), Values(whole, tag)) << std::hex << tag;
            EXPECT_FALSE(HeldInPart(part));
            EXPECT_EQ(Printed(part), Printed(whole));
            // A sequence's items read from the whole.
            int item = 0;
            int wholeItem = 0;
            if (MC_Get_Value_To_Int(whole, 0x00400275, &wholeItem) == MC_NORMAL_COMPLETION) {
                ASSERT_EQ(MC_Get_Value_To_Int(part, 0x00400275, &item), MC_NORMAL_COMPLETION);
                EXPECT_EQ(Values(item, 0x00401001), Values(wholeItem, 0x00401001));
            }
        }
        MC_Free_File(&whole);
        MC_Free_File(&part);
    }
    // The whole of a header read in part is the tree dcmdump reads from the same file without
    // its pixel data.
    const std::string dumped = Dcmdump(WriteFile("bare.dcm", bare));
    ASSERT_NE(dumped.find("(0010,0010) PN"), std::string::npos);
    MC_STATUS status = MC_NORMAL_COMPLETION;
    long offset = 0;
    int part = Read(scanner, &wanted, status, offset);
    ASSERT_EQ(status, MC_NORMAL_COMPLETION);
    EXPECT_EQ(offset, static_cast<long>(bare.size()));
    ASSERT_TRUE(HeldInPart(part));
    EXPECT_EQ(Values(part, 0x00081030), (Answer{MC_NORMAL_COMPLETION, "CT CAP"}));
    EXPECT_EQ(Printed(part), dumped);
    MC_Free_File(&part);
}

// The worker lets a header go once its image is decoded: a header read in part is then held as
// its packed bytes alone, and comes back whole when asked again.
TEST_F(PartialRead, APartReadLetGoComesBackWhole)
{
    const std::string scanner = Part10(ScannerDataset(true));
    const std::vector<unsigned long> wanted{0x00080060};
    MC_STATUS status = MC_NORMAL_COMPLETION;
    long offset = 0;
    int whole = Read(scanner, nullptr, status, offset);
    int part = Read(scanner, &wanted, status, offset);
    ASSERT_EQ(status, MC_NORMAL_COMPLETION);
    ASSERT_TRUE(HeldInPart(part));
    ASSERT_EQ(MC_Compact_When_Idle(part), MC_NORMAL_COMPLETION);
    EXPECT_FALSE(HeldInPart(part));
    EXPECT_EQ(Values(part, 0x00080060), Values(whole, 0x00080060));
    EXPECT_EQ(Values(part, 0x00091001), Values(whole, 0x00091001));
    EXPECT_EQ(Printed(part), Printed(whole));
    MC_Free_File(&whole);
    MC_Free_File(&part);
}

// A change goes to the whole, never to the part alone: the part cannot hide it afterwards.
TEST_F(PartialRead, AChangeOfAPartAttributeChangesTheWhole)
{
    const std::string scanner = Part10(ScannerDataset(true));
    const std::vector<unsigned long> wanted{0x00080060, 0x00280030};
    MC_STATUS status = MC_NORMAL_COMPLETION;
    long offset = 0;
    int part = Read(scanner, &wanted, status, offset);
    ASSERT_EQ(status, MC_NORMAL_COMPLETION);
    ASSERT_TRUE(HeldInPart(part));
    EXPECT_EQ(MC_Delete_Attribute(part, 0x00080060), MC_NORMAL_COMPLETION);
    EXPECT_FALSE(HeldInPart(part));
    EXPECT_EQ(Values(part, 0x00080060).status, MC_TAG_NOT_FOUND);
    EXPECT_EQ(Printed(part).find("(0008,0060)"), std::string::npos);
    EXPECT_EQ(Values(part, 0x00280030), (Answer{MC_NORMAL_COMPLETION, "0.5|0.5"}));
    MC_Free_File(&part);
}

} // namespace partialreadtest
