// Objects marked to be compacted when idle: once pushed out of the recent few they are held
// as encoded bytes with their DCMTK tree freed, and any call brings every value back as a
// never-encoded copy of the same file has it, with item ids, cursors and no-value marks
// taken before still working.
#include "dicomkit/McKit.h"
#include "dicomkit/internal/Registry.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcfilefo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using dicomkit::Registry;

namespace {

// Character set, multi-valued texts, private elements with and without their creator, an
// element of unknown representation and a sequence nested two deep.
const char* const kDump = "(0008,0005) CS [ISO_IR 100]\n"
                          "(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]\n"
                          "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]\n"
                          "(0008,0018) UI [1.2.3.4.5]\n"
                          "(0008,1030) LO [head]\n"
                          "(0008,1140) SQ (Sequence with undefined length #=2)\n"
                          "  (fffe,e000) na (Item with undefined length #=1)\n"
                          "    (0008,1155) UI [1.2.3.1]\n"
                          "  (fffe,e00d) na (ItemDelimitationItem)\n"
                          "  (fffe,e000) na (Item with undefined length #=2)\n"
                          "    (0008,1155) UI [1.2.3.2]\n"
                          "    (0040,a170) SQ (Sequence with undefined length #=1)\n"
                          "      (fffe,e000) na (Item with undefined length #=3)\n"
                          "        (0008,0100) SH [121311]\n"
                          "        (0008,0102) SH [DCM]\n"
                          "        (0008,0104) LO [Localizer]\n"
                          "      (fffe,e00d) na (ItemDelimitationItem)\n"
                          "    (fffe,e0dd) na (SequenceDelimitationItem)\n"
                          "  (fffe,e00d) na (ItemDelimitationItem)\n"
                          "(fffe,e0dd) na (SequenceDelimitationItem)\n"
                          "(0010,0010) PN [M\xFCller^J\xFCrgen]\n"
                          "(0019,1001) UN 01\\02\\03\\04\n"
                          "(0020,0037) DS [1\\0\\0\\0\\1\\0]\n"
                          "(0028,0010) US 512\n"
                          "(0028,1050) DS [40\\400]\n"
                          "(0029,0010) LO [ACME 1.0]\n"
                          "(0029,1001) LO [private text]\n"
                          "(0029,1002) US 7\\8\n"
                          "(0031,1001) LO [no creator]\n";

struct Syntax {
    const char* name;
    const char* option; // dump2dcm's
};

const Syntax kSyntaxes[] = {
    {"implicit", "+ti"},
    {"explicit", "+te"},
    {"big", "+tb"},
    {"deflated", "+td"},
};

std::string tmp(const std::string& name)
{
    return std::string(PELIDOR_TEST_TMP) + "/" + name;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MC_STATUS feed(char*, void* userInfo, int* size, void** buffer, int, int* isLast)
{
    auto* bytes = static_cast<std::string*>(userInfo);
    *size = static_cast<int>(bytes->size());
    *buffer = bytes->data();
    *isLast = 1;
    return MC_NORMAL_COMPLETION;
}

class Compact : public ::testing::Test {
public:
    void SetUp() override
    {
        fs::create_directories(PELIDOR_TEST_TMP);
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&app, "COMPACT"), MC_NORMAL_COMPLETION);
        renewFillers();
        auto lock = Registry::lock();
        Registry::instance().setRecentLimit(2);
    }
    void TearDown() override
    {
        {
            auto lock = Registry::lock();
            Registry::instance().setRecentLimit(48);
        }
        for (int& filler : fillers)
            MC_Free_Message(&filler);
        MC_Library_Release();
    }

    // Unmarked and parsed fillers.
    void renewFillers()
    {
        for (int& filler : fillers) {
            if (filler)
                MC_Free_Message(&filler);
            ASSERT_EQ(MC_Open_Empty_Message(&filler), MC_NORMAL_COMPLETION);
        }
    }
    int read(const std::string& path)
    {
        int id = 0;
        EXPECT_EQ(MC_Create_Empty_File(&id, path.c_str()), MC_NORMAL_COMPLETION);
        std::string bytes = slurp(path);
        EXPECT_EQ(MC_Open_File(app, id, &bytes, feed), MC_NORMAL_COMPLETION);
        return id;
    }
    // Marks the fillers and uses them: an object marked before falls out of the recent two.
    void pushOut()
    {
        for (int filler : fillers) {
            ASSERT_EQ(MC_Compact_When_Idle(filler), MC_NORMAL_COMPLETION);
            int count = 0;
            MC_Get_Value_Count(filler, 0x00100010, &count);
        }
    }
    static bool encoded(int id)
    {
        auto lock = Registry::lock();
        const dicomkit::ObjectEntry* entry = Registry::instance().peek(id);
        return entry && entry->encoded;
    }
    static size_t trees()
    {
        auto lock = Registry::lock();
        return Registry::instance().parsedTrees();
    }
    // dcmdump of the object's tree, saved as it is now.
    static std::string dump(int id, const std::string& name)
    {
        const std::string path = tmp(name + ".dcm");
        {
            auto lock = Registry::lock();
            dicomkit::ObjectEntry* entry = Registry::instance().find(id);
            auto* file = static_cast<DcmFileFormat*>(entry->owner.get());
            EXPECT_TRUE(file->saveFile(path.c_str(), EXS_LittleEndianExplicit, EET_ExplicitLength, EGL_noChange,
                                       EPD_noChange, 0, 0, EWM_updateMeta)
                            .good());
        }
        const std::string out = tmp(name + ".txt");
        EXPECT_EQ(std::system(("dcmdump -q +L " + path + " > " + out).c_str()), 0);
        return slurp(out);
    }
    // The layer's listing. Sequences and items show the length they were read with, which a
    // value removed since leaves stale and an encoding brings up to date: those are left out.
    static std::string listing(int id, const std::string& name)
    {
        const std::string path = tmp(name + ".list");
        EXPECT_EQ(MC_List_File(id, path.c_str()), MC_NORMAL_COMPLETION);
        std::istringstream in(slurp(path));
        std::string out;
        for (std::string line; std::getline(in, line);) {
            if (line.find("(Sequence with") != std::string::npos || line.find("(Item with") != std::string::npos)
                line = line.substr(0, line.find('#'));
            out += line + "\n";
        }
        return out;
    }

    int app = 0;
    int fillers[2] = {};
};

std::string text(int id, unsigned long tag, bool next = false, MC_STATUS* status = nullptr)
{
    char buffer[128] = {};
    const MC_STATUS s = next ? MC_Get_Next_Value_To_String(id, tag, sizeof buffer, buffer)
                             : MC_Get_Value_To_String(id, tag, sizeof buffer, buffer);
    if (status)
        *status = s;
    return buffer;
}

// The same changes on both copies: a first value read, an item id taken, values made zero-length
// (which, unlike no value, the layer marks).
int prepare(int id)
{
    EXPECT_EQ(text(id, 0x00200037), "1");
    EXPECT_EQ(MC_Set_Value_To_Empty(id, 0x00081030), MC_NORMAL_COMPLETION);
    int item = 0;
    EXPECT_EQ(MC_Get_Value_To_Int(id, 0x00081140, &item), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Next_Value_To_Int(id, 0x00081140, &item), MC_NORMAL_COMPLETION);
    int code = 0;
    EXPECT_EQ(MC_Get_Value_To_Int(item, 0x0040A170, &code), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_To_Empty(code, 0x00080102), MC_NORMAL_COMPLETION);
    return code;
}

TEST_F(Compact, EncodedHeadersComeBackAsNeverEncodedCopiesHaveThem)
{
    std::ofstream(tmp("compact.dump"), std::ios::binary) << kDump;
    for (const Syntax& syntax : kSyntaxes) {
        SCOPED_TRACE(syntax.name);
        const std::string file = tmp(std::string("compact-") + syntax.name + ".dcm");
        ASSERT_EQ(
            std::system(("dump2dcm -q " + std::string(syntax.option) + " " + tmp("compact.dump") + " " + file).c_str()),
            0);
        renewFillers();
        int plain = read(file);
        int kept = read(file);
        const int plainCode = prepare(plain);
        const int code = prepare(kept);

        ASSERT_EQ(MC_Compact_When_Idle(kept), MC_NORMAL_COMPLETION);
        const size_t before = trees();
        pushOut();
        ASSERT_TRUE(encoded(kept));
        EXPECT_EQ(trees(), before - 1); // the tree is gone, not merely set aside

        // Ids, cursors and marks taken before the encoding.
        MC_STATUS status = MC_NORMAL_COMPLETION;
        EXPECT_EQ(text(kept, 0x00200037, true), "0");
        EXPECT_FALSE(encoded(kept));
        EXPECT_EQ(text(code, 0x00080104), "Localizer");
        text(code, 0x00080102, false, &status);
        EXPECT_EQ(status, MC_EMPTY_VALUE);
        text(kept, 0x00081030, false, &status);
        EXPECT_EQ(status, MC_EMPTY_VALUE);
        EXPECT_EQ(text(kept, 0x00100010), "M\xFCller^J\xFCrgen");
        EXPECT_EQ(text(plain, 0x00200037, true), "0");

        pushOut();
        ASSERT_TRUE(encoded(kept));
        EXPECT_EQ(listing(kept, "kept"), listing(plain, "plain"));
        pushOut();
        ASSERT_TRUE(encoded(kept));
        EXPECT_EQ(dump(kept, "kept"), dump(plain, "plain"));
        char name[256] = {};
        pushOut();
        EXPECT_EQ(MC_Get_Filename(kept, name, sizeof name), MC_NORMAL_COMPLETION);
        EXPECT_EQ(name, file);

        // Freed while encoded: its id and its items' ids are refused.
        pushOut();
        ASSERT_TRUE(encoded(kept));
        const int freed = kept;
        EXPECT_EQ(MC_Free_File(&kept), MC_NORMAL_COMPLETION);
        text(freed, 0x00100010, false, &status);
        EXPECT_EQ(status, MC_INVALID_MESSAGE_ID);
        text(code, 0x00080104, false, &status);
        EXPECT_EQ(status, MC_INVALID_MESSAGE_ID);
        EXPECT_EQ(MC_Free_File(&plain), MC_NORMAL_COMPLETION);
        (void)plainCode;
    }
}

// A value handed out in pieces: the object stays parsed while the receiver, with the lock let
// go, uses other marked objects, and is encoded once the call is over.
TEST_F(Compact, ObjectReadInPiecesIsNotEncodedMeanwhile)
{
    std::ofstream(tmp("compact.dump"), std::ios::binary) << kDump;
    const std::string file = tmp("compact-pieces.dcm");
    ASSERT_EQ(std::system(("dump2dcm -q " + tmp("compact.dump") + " " + file).c_str()), 0);
    struct Context {
        Compact* test;
        int kept;
        bool parsedMeanwhile = false;
        std::string value;
    } context{this, read(file)};
    ASSERT_EQ(MC_Compact_When_Idle(context.kept), MC_NORMAL_COMPLETION);
    auto receive = [](int, unsigned long, void* userInfo, int length, void* data, int, int) -> MC_STATUS {
        auto* c = static_cast<Context*>(userInfo);
        c->test->pushOut();
        c->parsedMeanwhile = !encoded(c->kept);
        c->value.append(static_cast<const char*>(data), static_cast<size_t>(length));
        return MC_NORMAL_COMPLETION;
    };
    ASSERT_EQ(MC_Get_pValue_To_Function(context.kept, "ACME 1.0", 0x0029, 0x01, &context, receive),
              MC_NORMAL_COMPLETION);
    EXPECT_TRUE(context.parsedMeanwhile);
    EXPECT_EQ(context.value, "private text");
    EXPECT_TRUE(encoded(context.kept));
    EXPECT_EQ(MC_Free_File(&context.kept), MC_NORMAL_COMPLETION);
}

// Objects whose bytes would not parse back into the same tree stay parsed, with the form they
// have, and are encoded once they would: DCMTK writes a text too long for a 16-bit length field
// as UN (which only the dictionary turns back), and an implicit syntax loses a representation
// the dictionary does not give.
TEST_F(Compact, ObjectThatWouldNotComeBackTheSameStaysParsed)
{
    const std::string longText(70000, 'a');
    const struct {
        const char* name;
        const char* option;
        std::function<MC_STATUS(int)> spoil;
        std::function<MC_STATUS(int)> mend;
        unsigned long tag;
        MC_VR vr;
    } cases[] = {
        {"long private text", "+te",
         [&](int id) { return MC_Set_pValue_From_String(id, "ACME 1.0", 0x0029, 0x01, longText.c_str()); },
         [](int id) { return MC_Set_pValue_From_String(id, "ACME 1.0", 0x0029, 0x01, "private text"); }, 0x00291001,
         LO},
        {"implicit, not in the dictionary", "+ti",
         [](int id) {
             const MC_STATUS status = MC_Add_Nonstandard_Attribute(id, 0x00081235, LO);
             return status != MC_NORMAL_COMPLETION ? status : MC_Set_Value_From_String(id, 0x00081235, "xy");
         },
         [](int id) { return MC_Delete_Attribute(id, 0x00081235); }, 0x00081235, LO},
    };
    std::ofstream(tmp("compact.dump"), std::ios::binary) << kDump;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renewFillers();
        const std::string file = tmp("compact-spoilt.dcm");
        ASSERT_EQ(
            std::system(("dump2dcm -q " + std::string(c.option) + " " + tmp("compact.dump") + " " + file).c_str()), 0);
        int kept = read(file);
        ASSERT_EQ(c.spoil(kept), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Compact_When_Idle(kept), MC_NORMAL_COMPLETION);
        const size_t before = trees();
        pushOut();
        EXPECT_FALSE(encoded(kept));
        EXPECT_EQ(trees(), before);
        MC_VR vr = UNKNOWN_VR;
        int count = 0;
        EXPECT_EQ(MC_Get_Attribute_Info(kept, c.tag, &vr, &count), MC_NORMAL_COMPLETION);
        EXPECT_EQ(vr, c.vr);
        ASSERT_EQ(c.mend(kept), MC_NORMAL_COMPLETION);
        pushOut();
        EXPECT_TRUE(encoded(kept));
        EXPECT_EQ(MC_Free_File(&kept), MC_NORMAL_COMPLETION);
    }
}

// The loader's worker, the read-ahead threads and the interface thread read marked headers at
// once: each read parses one back and pushes another out, and ids taken before stay good.
TEST_F(Compact, ThreadsReadMarkedObjectsAtOnce)
{
    constexpr int kObjects = 8;
    int messages[kObjects] = {};
    int items[kObjects] = {};
    for (int i = 0; i < kObjects; ++i) {
        int item = 0;
        ASSERT_EQ(MC_Open_Empty_Message(&messages[i]), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Open_Item(&item, ""), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Set_Value_From_Int(item, 0x00200013, 100 + i), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Set_Value_From_Int(messages[i], 0x00082218, item), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Set_Value_From_Int(messages[i], 0x00200011, i), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Get_Value_To_Int(messages[i], 0x00082218, &items[i]), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Compact_When_Idle(messages[i]), MC_NORMAL_COMPLETION);
    }
    auto work = [&](int seed, int* failures) {
        for (int round = 0; round < 100; ++round) {
            const int i = (seed + round * 3) % kObjects;
            int series = -1, number = -1;
            if (MC_Get_Value_To_Int(messages[i], 0x00200011, &series) != MC_NORMAL_COMPLETION || series != i)
                ++*failures;
            if (MC_Get_Value_To_Int(items[(i + 1) % kObjects], 0x00200013, &number) != MC_NORMAL_COMPLETION ||
                number != 100 + (i + 1) % kObjects)
                ++*failures;
        }
    };
    int failures[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, t, &failures[t]);
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
    EXPECT_EQ(trees(), 2u + 2u); // the two recent ones and the two unmarked fillers
    for (int& message : messages)
        EXPECT_EQ(MC_Free_Message(&message), MC_NORMAL_COMPLETION);
}

// Files read on a thread that ends and kept by another get new records on the keeping thread:
// values, cursors, preamble, file name, item ids and compaction go on as before; ids of freed
// objects and of items are passed over.
TEST_F(Compact, FilesReadOnAThreadAnswerAsBeforeOnceRehomed)
{
    std::ofstream(tmp("rehome.dump"), std::ios::binary) << kDump;
    const std::string file = tmp("rehome.dcm");
    ASSERT_EQ(std::system(("dump2dcm -q +te " + tmp("rehome.dump") + " " + file).c_str()), 0);
    int files[3] = {};
    int item = 0;
    char preamble[128] = {};
    std::memset(preamble, 'P', sizeof preamble);
    std::thread([&] {
        for (int& id : files)
            id = read(file);
        EXPECT_EQ(text(files[0], 0x00200037), "1");
        EXPECT_EQ(MC_Set_File_Preamble(files[0], preamble), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Get_Value_To_Int(files[0], 0x00081140, &item), MC_NORMAL_COMPLETION);
    }).join();
    int& kept = files[0];
    int& marked = files[1];
    const int freed = files[2];
    const dicomkit::ObjectEntry* before = nullptr;
    {
        auto lock = Registry::lock();
        before = Registry::instance().peek(kept);
    }
    ASSERT_EQ(MC_Free_File(&files[2]), MC_NORMAL_COMPLETION);
    const int ids[] = {kept, marked, freed, item, 0};
    ASSERT_EQ(MC_Rehome_Objects(ids, 5), MC_NORMAL_COMPLETION);
    {
        auto lock = Registry::lock();
        EXPECT_NE(Registry::instance().peek(kept), before);
    }
    EXPECT_EQ(text(kept, 0x00200037, true), "0");
    EXPECT_EQ(text(item, 0x00081155), "1.2.3.1");
    char back[128] = {};
    EXPECT_EQ(MC_Get_File_Preamble(kept, back), MC_NORMAL_COMPLETION);
    EXPECT_EQ(std::string(back, sizeof back), std::string(preamble, sizeof preamble));
    char name[256] = {};
    EXPECT_EQ(MC_Get_Filename(kept, name, sizeof name), MC_NORMAL_COMPLETION);
    EXPECT_EQ(name, file);
    ASSERT_EQ(MC_Compact_When_Idle(marked), MC_NORMAL_COMPLETION);
    pushOut();
    ASSERT_TRUE(encoded(marked));
    EXPECT_EQ(text(marked, 0x00100010), "M\xFCller^J\xFCrgen");
    EXPECT_EQ(MC_Rehome_Objects(nullptr, 1), MC_NULL_POINTER_PARM);
    EXPECT_EQ(MC_Free_File(&kept), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Free_File(&marked), MC_NORMAL_COMPLETION);
}

} // namespace

// The headers of a series kept encoded cost a small share of their bytes each: they are packed
// against the first, which lives on for them after it is freed. A header like none of them
// keeps its own bytes, and every one comes back with its own values.
TEST_F(Compact, HeadersOfASeriesArePackedAgainstEachOtherAndComeBackWithTheirOwnValues)
{
    constexpr int kLike = 24;
    std::string comments;
    for (int i = 0; comments.size() < 1500; ++i)
        comments += "line " + std::to_string(i * 7919 % 1000) + " of the scanner's comments;";
    auto header = [&](int number, const std::string& uidRoot) {
        int id = 0;
        EXPECT_EQ(MC_Open_Empty_Message(&id), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_String(id, 0x00204000, comments.c_str()), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_String(id, 0x00100010, "SERIES^HEADER"), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_String(id, 0x0020000D, (uidRoot + ".1").c_str()), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_String(id, 0x00080018, (uidRoot + ".3." + std::to_string(number)).c_str()),
                  MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_Int(id, 0x00200013, number), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Set_Value_From_String(id, 0x00201041, std::to_string(number * 1.5).c_str()), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Compact_When_Idle(id), MC_NORMAL_COMPLETION);
        return id;
    };
    std::vector<int> like;
    int unlike = 0;
    for (int i = 0; i < kLike; ++i) {
        like.push_back(header(i, "1.2.826.0.1.3680043.9.7002.55"));
        if (i == kLike / 2) {
            ASSERT_EQ(MC_Open_Empty_Message(&unlike), MC_NORMAL_COMPLETION);
            ASSERT_EQ(MC_Set_Value_From_String(unlike, 0x00081030, std::string(3000, 'u').c_str()),
                      MC_NORMAL_COMPLETION);
            ASSERT_EQ(MC_Compact_When_Idle(unlike), MC_NORMAL_COMPLETION);
        }
    }
    pushOut();
    for (int id : like)
        ASSERT_TRUE(encoded(id));
    ASSERT_TRUE(encoded(unlike));
    {
        // Each like header's own encoding is well over a kilobyte; beyond the references they share
        // (the first and the unlike one, kept whole) each keeps a few dozen bytes.
        auto lock = Registry::lock();
        EXPECT_LT(Registry::instance().encodedHeldBytes(), static_cast<size_t>(kLike) * 200);
    }
    // The first, the others' reference, goes first.
    ASSERT_EQ(MC_Free_Message(&like.front()), MC_NORMAL_COMPLETION);
    for (int i = 1; i < kLike; ++i) {
        SCOPED_TRACE(i);
        int number = -1;
        EXPECT_EQ(MC_Get_Value_To_Int(like[i], 0x00200013, &number), MC_NORMAL_COMPLETION);
        EXPECT_EQ(number, i);
        EXPECT_EQ(text(like[i], 0x00080018), "1.2.826.0.1.3680043.9.7002.55.3." + std::to_string(i));
        char back[1600] = {};
        ASSERT_EQ(MC_Get_Value_To_String(like[i], 0x00204000, sizeof back, back), MC_NORMAL_COMPLETION);
        EXPECT_EQ(std::string(back), comments);
        pushOut();
    }
    char description[3100] = {};
    ASSERT_EQ(MC_Get_Value_To_String(unlike, 0x00081030, sizeof description, description), MC_NORMAL_COMPLETION);
    EXPECT_EQ(std::string(description), std::string(3000, 'u'));
    for (size_t i = 1; i < like.size(); ++i)
        EXPECT_EQ(MC_Free_Message(&like[i]), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Free_Message(&unlike), MC_NORMAL_COMPLETION);
}
