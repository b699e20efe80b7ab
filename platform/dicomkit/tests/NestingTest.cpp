// Files whose sequences nest deeper than the readers follow, written by DCMTK in every syntax
// and both sequence encodings, are refused with their own status before they are parsed; files
// just inside the bound, and encapsulated pixel data whose fragments look like items, read.
#include "dicomkit/McKit.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds DICOM files of a chosen nesting depth and checks the status the kit gives on opening
// them. WriteNested saves a file under the test's temporary folder and returns its path, with an
// empty string meaning it could not be built or saved. The fixture's Read then loads that file
// whole into memory and passes the bytes to MC_Open_File through the NestingFeed callback. The
// table in the test pairs each depth, syntax and encoding with the expected status.
std::string NestingBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands over the whole file as one block, marked last. The buffer points into the caller's string,
// so that string must stay alive and unchanged while the file is being opened.
MC_STATUS NestingFeed(char*, void* userInfo, int* size, void** buffer, int, int* isLast)
{
    auto* bytes = static_cast<std::string*>(userInfo);
    *size = static_cast<int>(bytes->size());
    *buffer = bytes->data();
    *isLast = 1;
    return MC_NORMAL_COMPLETION;
}

// A report-like file whose content sequence nests `depth` levels (each item holding the next),
// with encapsulated pixel data when asked.
std::string WriteNested(const std::string& name, int depth, E_TransferSyntax syntax, E_EncodingType encoding,
                        bool fragments)
{
    DcmFileFormat file;
    DcmDataset* data = file.getDataset();
    // DCMTK fills the file meta header from the class and instance UIDs in the data set when
    // saving.
    data->putAndInsertString(DCM_SOPClassUID, UID_ComprehensiveSRStorage);
    data->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.10.1437.99.1");
    data->putAndInsertString(DCM_Modality, "SR");
    DcmItem* holder = data;
    // Each pass adds one sequence with one item and steps into it, so depth 200 gives exactly 200
    // nested sequences; the top-level data set is not counted.
    for (int level = 0; level < depth; ++level) {
        DcmItem* item = nullptr;
        if (holder->findOrCreateSequenceItem(DCM_ContentSequence, item, 0).bad() || item == nullptr)
            return std::string();
        // Only the innermost item is TEXT: at depth 200, level 199 fails 200 < 200.
        item->putAndInsertString(DCM_ValueType, level + 1 < depth ? "CONTAINER" : "TEXT");
        holder = item;
    }
    if (fragments) {
        // Fragments whose bytes are item and sequence headers: pixel data, never a data set.
        const Uint8 lookalike[16] = {0xFE, 0xFF, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0x40, 0x00, 0x30, 0xA7, 0xFF, 0xFF, 0xFF, 0xFF};
        auto* pixels = new DcmPixelData(DCM_PixelData);
        auto* sequence = new DcmPixelSequence(DCM_PixelSequenceTag);
        // The first item of encapsulated pixel data is the offset table, left empty here, so it
        // must go in before the fragments.
        sequence->insert(new DcmPixelItem(DCM_PixelItemTag));
        for (int n = 0; n < 3; ++n) {
            auto* fragment = new DcmPixelItem(DCM_PixelItemTag);
            fragment->putUint8Array(lookalike, sizeof lookalike);
            sequence->insert(fragment);
        }
        // The pixel element takes ownership of the sequence, and the data set then takes the
        // element, so nothing is deleted here.
        pixels->putOriginalRepresentation(EXS_JPEGProcess1, nullptr, sequence);
        data->insert(pixels);
        // Encapsulated pixels need a compressed syntax, so this replaces the one the caller
        // passed. JPEG still writes the data set as explicit little endian.
        syntax = EXS_JPEGProcess1;
    }
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/" + name;
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    if (file.saveFile(path.c_str(), syntax, encoding).bad())
        return std::string();
    return path;
}

class Nesting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&m_app, "NESTING"), MC_NORMAL_COMPLETION);
    }
    void TearDown() override
    {
        // The application goes before the library it was registered with.
        MC_Release_Application(&m_app);
        MC_Library_Release();
    }

    // Returns only the status of the open. The creation check is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    MC_STATUS Read(const std::string& path)
    {
        int id = 0;
        EXPECT_EQ(MC_Create_Empty_File(&id, path.c_str()), MC_NORMAL_COMPLETION);
        std::string bytes = NestingBytes(path);
        MC_Set_File_Source(id, path.c_str(), bytes.size());
        const MC_STATUS status = MC_Open_File(m_app, id, &bytes, NestingFeed);
        // The status is already saved, so the file object is freed whether the open succeeded or
        // was refused.
        MC_Free_File(&id);
        return status;
    }

    int m_app = 0;
};

TEST_F(Nesting, FilesNestedPastTheBoundAreRefusedBeforeTheyAreParsed)
{
    // Depth 200 is the last accepted and 201 the first refused. In fragments200.dcm the data set
    // already sits at the bound, so counting any lookalike header as a level would turn its
    // expected success into a refusal.
    const struct {
        const char* name;
        int depth;
        E_TransferSyntax syntax;
        E_EncodingType encoding;
        bool fragments;
        MC_STATUS expected;
    } cases[] = {
        {"explicit199.dcm", 199, EXS_LittleEndianExplicit, EET_UndefinedLength, false, MC_NORMAL_COMPLETION},
        {"explicit200.dcm", 200, EXS_LittleEndianExplicit, EET_UndefinedLength, false, MC_NORMAL_COMPLETION},
        {"explicit201.dcm", 201, EXS_LittleEndianExplicit, EET_UndefinedLength, false, MC_NESTING_TOO_DEEP},
        {"explicit_lengths201.dcm", 201, EXS_LittleEndianExplicit, EET_ExplicitLength, false, MC_NESTING_TOO_DEEP},
        {"explicit_lengths200.dcm", 200, EXS_LittleEndianExplicit, EET_ExplicitLength, false, MC_NORMAL_COMPLETION},
        {"implicit201.dcm", 201, EXS_LittleEndianImplicit, EET_UndefinedLength, false, MC_NESTING_TOO_DEEP},
        {"implicit_lengths201.dcm", 201, EXS_LittleEndianImplicit, EET_ExplicitLength, false, MC_NESTING_TOO_DEEP},
        {"implicit_lengths150.dcm", 150, EXS_LittleEndianImplicit, EET_ExplicitLength, false, MC_NORMAL_COMPLETION},
        {"big201.dcm", 201, EXS_BigEndianExplicit, EET_UndefinedLength, false, MC_NESTING_TOO_DEEP},
        {"big_lengths150.dcm", 150, EXS_BigEndianExplicit, EET_ExplicitLength, false, MC_NORMAL_COMPLETION},
        {"fragments200.dcm", 200, EXS_LittleEndianExplicit, EET_UndefinedLength, true, MC_NORMAL_COMPLETION},
        {"fragments201.dcm", 201, EXS_LittleEndianExplicit, EET_UndefinedLength, true, MC_NESTING_TOO_DEEP},
    };
    for (const auto& c : cases) {
        const std::string path = WriteNested(c.name, c.depth, c.syntax, c.encoding, c.fragments);
        ASSERT_FALSE(path.empty()) << c.name;
        EXPECT_EQ(Read(path), c.expected) << c.name;
    }
    // The message text states the bound, so changing the limit means changing this string as well
    // as the table.
    EXPECT_STREQ(MC_Error_Message(MC_NESTING_TOO_DEEP), "Sequences nest deeper than 200 levels");
}

} // namespace
