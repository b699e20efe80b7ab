// The data set of a C-STORE request, encoded straight from the message: what storescp writes
// is the message's data set, attribute for attribute, however often the message is sent; over a
// deflated context it goes deflated, as a storescp that parses it and one that keeps its bytes
// both store it.
#include "NetPeers.h"

#include "dicomkit/McKit.h"
#include "dicomkit/internal/Registry.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

// Each case builds a data set unlike the easy one.
struct DataSetCase {
    // Shown through SCOPED_TRACE, so a failed check says which data set it was working on.
    const char* name;
    std::function<void(DcmDataset&)> build;
};

// The SOP class must be CT Image Storage, the class that both ini files below offer. The instance
// UID differs from case to case, which keeps the dumps of different cases apart when they are
// compared as a sorted list.
void Common(DcmDataset& d, const std::string& instance)
{
    d.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    d.putAndInsertString(DCM_SOPInstanceUID, instance.c_str());
    d.putAndInsertString(DCM_Modality, "CT");
}

// Adds a 16-bit greyscale image with 12 bits stored, so sample values must stay within 0 to 4095.
void Pixels(DcmDataset& d, Uint16 rows, Uint16 columns)
{
    d.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    d.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    d.putAndInsertUint16(DCM_Rows, rows);
    d.putAndInsertUint16(DCM_Columns, columns);
    d.putAndInsertUint16(DCM_BitsAllocated, 16);
    d.putAndInsertUint16(DCM_BitsStored, 12);
    d.putAndInsertUint16(DCM_HighBit, 11);
    d.putAndInsertUint16(DCM_PixelRepresentation, 0);
    // A fixed seed gives the same pixels on every run, because the standard lays down the sequence
    // of mt19937.
    std::mt19937 noise(7);
    // The cast comes before the product, so it is computed as size_t. 48 by 64 gives 3072 values,
    // or 6144 bytes.
    std::vector<Uint16> values(static_cast<size_t>(rows) * columns);
    for (Uint16& v : values)
        v = static_cast<Uint16>(noise() % 4096);
    // The count passed is in 16-bit values, not bytes: 15 for the 3 by 5 image.
    d.putAndInsertUint16Array(DCM_PixelData, values.data(), static_cast<unsigned long>(values.size()));
}

const DataSetCase kCases[] = {
    {"scanner header: sequences, private groups, odd-length values, non-square noisy pixels",
     [](DcmDataset& d) {
         Common(d, "1.2.826.0.1.3680043.10.1437.31.1");
         d.putAndInsertString(DCM_PatientName, "Odd^Length^Name");
         d.putAndInsertString(DCM_StudyDescription, "ABC");  // padded on the wire
         d.putAndInsertString(DCM_ImageComments, "");        // present, empty
         for (int i = 0; i < 3; ++i) {
             DcmItem* item = nullptr;
             d.findOrCreateSequenceItem(DCM_ReferencedImageSequence, item, -2);
             item->putAndInsertString(DCM_ReferencedSOPInstanceUID, ("1.2.3." + std::to_string(i)).c_str());
         }
         // The private creator in element 0010 reserves elements 1000 to 10FF of group 0019 for
         // the values below. The VR is written into the tag because the data dictionary does not
         // know these elements.
         d.putAndInsertString(DcmTag(0x0019, 0x0010, EVR_LO), "PELIDOR TEST");
         // Fills (0019,1000) to (0019,1027), 40 elements that stay inside the reserved block.
         for (Uint16 e = 0; e < 40; ++e)
             d.putAndInsertString(DcmTag(0x0019, static_cast<Uint16>(0x1000 + e), EVR_LO),
                                  ("value " + std::to_string(e)).c_str());
         Pixels(d, 48, 64);
     }},
    {"nested sequences and a non-Latin character set",
     [](DcmDataset& d) {
         Common(d, "1.2.826.0.1.3680043.10.1437.31.2");
         // Declares UTF-8, the encoding of the escaped bytes in the name that follows.
         d.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
         d.putAndInsertString(DCM_PatientName, "Yamada^Tarou=\xe5\xb1\xb1\xe7\x94\xb0^\xe5\xa4\xaa\xe9\x83\x8e");
         // Starts at the data set, itself a DcmItem, and moves into each new item. The result is
         // six sequences one inside the other, "depth 0" outermost and "depth 5" innermost.
         DcmItem* level = &d;
         for (int depth = 0; depth < 6; ++depth) {
             DcmItem* item = nullptr;
             level->findOrCreateSequenceItem(DCM_ContentSequence, item, -2);
             item->putAndInsertString(DCM_CodeMeaning, ("depth " + std::to_string(depth)).c_str());
             level = item;
         }
         Pixels(d, 3, 5);
     }},
    {"no pixels", [](DcmDataset& d) { Common(d, "1.2.826.0.1.3680043.10.1437.31.3"); }},
};

// dcmdump of the file's data set in implicit VR (as both sides can read it), without its
// meta group.
std::string DumpAsImplicit(const std::string& file, const std::string& folder)
{
    // The converted copy goes into folder and not beside its source, because the tests list the
    // receiving directory and would take a copy there for a received file.
    const std::string implicit = folder + "/" + fs::path(file).filename().string() + ".implicit";
    // A failed conversion comes back as text that names the file. Two different files then never
    // compare equal merely because both failed.
    if (runProgram({"dcmconv", "+ti", file, implicit}) != 0)
        return "dcmconv failed on " + file;
    // +L prints long values in full, so the comparison covers every pixel and not just the start
    // of the array.
    std::istringstream dump(programOutput({"dcmdump", "-q", "+L", implicit}));
    std::string kept;
    // The meta group describes the file and not the message, and it differs between the reference
    // and a received file. Its lines and the section headings are dropped before comparing.
    for (std::string line; std::getline(dump, line);)
        if (line.find("(0002,") == std::string::npos && line.find("# Dicom-") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// Each case gets a fresh storescp and a fresh association, and sends one message twice over it.
// Both files received must dump exactly like a reference that DCMTK saved directly from the same
// data set.
TEST(StoreDataPath, StorescpWritesTheMessagesDataSetEveryTimeItIsSent)
{
    const std::string folder = scratch("StoreDataPath");
    // Chosen before the ini is written, since the ini names it as the remote port. The storescp of
    // each case then listens on this same port.
    const int peerPort = freePort();
    const std::string ini = writeText(folder + "/merge.ini",
                                      "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(freePort())
                                          + "\n[Service List Storage]\nSERVICE_1 = CTImageStorage\n"
                                            "[Remote STORESCP]\nHOST_NAME = 127.0.0.1\nPORT = "
                                          + std::to_string(peerPort) + "\nSERVICE_LIST = Storage\n");
    // Initialization is passed no file name, so the ini has to be set before it.
    ASSERT_EQ(MC_Set_MergeINI(ini.c_str()), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    for (const DataSetCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string in = folder + "/in";
        // Files left by the previous case would upset the count of exactly two below.
        fs::remove_all(in);
        fs::create_directories(in);
        // Both sends carry the same SOP instance UID. Without --unique-filenames the second file
        // would take the name of the first and replace it.
        Process storescp({"storescp", "-aet", "STORESCP", "-od", in, "--unique-filenames", std::to_string(peerPort)},
                         folder + "/storescp.log");
        // The child process needs time to start listening; an association opened earlier would be
        // refused.
        ASSERT_TRUE(waitForPort(peerPort));
        DcmFileFormat original;
        c.build(*original.getDataset());
        const std::string originalPath = folder + "/original.dcm";
        ASSERT_TRUE(original.saveFile(originalPath.c_str(), EXS_LittleEndianExplicit).good());
        int image = 0;
        {
            // The lock is held only while the message is registered and is released at the closing
            // brace. The message gets a deep copy, so the original keeps its own data set.
            auto lock = dicomkit::Registry::lock();
            image = dicomkit::Registry::instance().addMessage(std::make_unique<DcmDataset>(*original.getDataset()));
        }
        ASSERT_EQ(MC_Set_Service_Command(image, "CTImageStorage", C_STORE_RQ), MC_NORMAL_COMPLETION);
        int assoc = 0;
        ASSERT_EQ(MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        // The second send uses the same message handle, so it fails the comparison if the first
        // send changed or used up the data set.
        for (int time = 0; time < 2; ++time) {
            ASSERT_EQ(MC_Send_Request_Message(assoc, image), MC_NORMAL_COMPLETION);
            int response = 0;
            char* service = nullptr;
            unsigned short command = 0;
            ASSERT_EQ(MC_Read_Message(assoc, 10, &response, &service, &command), MC_NORMAL_COMPLETION);
            // Starts as an empty string, so a read that leaves it untouched fails the check for
            // "0". The tag asked for is (0000,0900), the response status, where 0 means success.
            char status[16] = {};
            MC_Get_Value_To_String(response, 0x00000900, sizeof status, status);
            EXPECT_STREQ(status, "0");
            MC_Free_Message(&response);
        }
        EXPECT_EQ(MC_Close_Association(&assoc), MC_NORMAL_COMPLETION);
        MC_Free_Message(&image);
        // Comes after the association is closed and before the directory is read, as a file still
        // being written would give a short dump.
        storescp.wait(0);
        std::vector<std::string> received;
        for (const auto& entry : fs::directory_iterator(in))
            received.push_back(entry.path().string());
        // One file for each send; a missing or extra file ends the test here.
        ASSERT_EQ(received.size(), 2u);
        const std::string expected = DumpAsImplicit(originalPath, folder);
        // The SOP instance UID is in every case, so finding it shows that the reference is a real
        // dump and not an empty string or the conversion failure text.
        ASSERT_NE(expected.find("(0008,0018)"), std::string::npos) << expected;
        for (const std::string& file : received)
            EXPECT_EQ(DumpAsImplicit(file, folder), expected) << file;
    }
    MC_Library_Release();
    MC_Set_MergeINI("");
}

// A storescp that parses what it takes and one that writes the bytes as they came: over a
// context agreed as deflated explicit VR little endian, each data set is one whole deflate
// stream, and the file either wrote reads back (dcmdump) as the message's data set.
TEST(StoreDataPath, ADeflatedContextCarriesTheDataSetDeflated)
{
    const std::string folder = scratch("StoreDataPathDeflated");
    const int peerPort = freePort();
    // The service lists a single transfer syntax, Deflated Explicit VR Little Endian. No
    // uncompressed context is proposed that the data could quietly go over instead.
    const std::string ini = writeText(folder + "/merge.ini",
                                      "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(freePort()) +
                                          "\n[Service List Storage]\nSERVICE_1 = CT_DEFLATED\n"
                                          "[Service CT_DEFLATED]\nSOP_CLASS = CTImageStorage\nSYNTAX_LIST = Deflated\n"
                                          "[Syntax List Deflated]\nSYNTAX_1 = 1.2.840.10008.1.2.1.99\n"
                                          "[Remote STORESCP]\nHOST_NAME = 127.0.0.1\nPORT = " +
                                          std::to_string(peerPort) + "\nSERVICE_LIST = Storage\n");
    ASSERT_EQ(MC_Set_MergeINI(ini.c_str()), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    // The first pass lets storescp parse the data sets, the second makes it keep the bytes. Each
    // pass has its own directory, so their files do not mix.
    for (const bool keepsBytes : {false, true}) {
        const std::string in = folder + (keepsBytes ? "/kept" : "/parsed");
        fs::create_directories(in);
        // +xa makes storescp accept every transfer syntax it supports; by default it takes only
        // uncompressed ones and would turn the deflated context down.
        std::vector<std::string> arguments = {"storescp", "+xa", "-aet", "STORESCP", "-od", in, "--unique-filenames"};
        // +B is the bit-preserving mode. It is added before the port, which goes last as the
        // positional argument.
        if (keepsBytes)
            arguments.push_back("+B");
        arguments.push_back(std::to_string(peerPort));
        Process storescp(arguments, folder + "/storescp.log");
        ASSERT_TRUE(waitForPort(peerPort));
        int assoc = 0;
        // One association carries all the cases of a pass, so each data set must be a complete
        // deflate stream that the next one does not depend on.
        ASSERT_EQ(MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        std::vector<std::string> expected;
        for (const DataSetCase& c : kCases) {
            SCOPED_TRACE(c.name);
            DcmFileFormat original;
            c.build(*original.getDataset());
            // The size is read before the push below, which numbers the references 0, 1 and 2.
            const std::string originalPath = folder + "/original" + std::to_string(expected.size()) + ".dcm";
            ASSERT_TRUE(original.saveFile(originalPath.c_str(), EXS_LittleEndianExplicit).good());
            expected.push_back(DumpAsImplicit(originalPath, folder));
            int image = 0;
            {
                auto lock = dicomkit::Registry::lock();
                image = dicomkit::Registry::instance().addMessage(std::make_unique<DcmDataset>(*original.getDataset()));
            }
            // Uses the service name defined in the ini, which ties the message to the deflated
            // syntax list.
            ASSERT_EQ(MC_Set_Service_Command(image, "CT_DEFLATED", C_STORE_RQ), MC_NORMAL_COMPLETION);
            ASSERT_EQ(
                MC_Set_Message_Transfer_Syntax(image, static_cast<TRANSFER_SYNTAX>(DEFLATED_EXPLICIT_LITTLE_ENDIAN)),
                MC_NORMAL_COMPLETION);
            ASSERT_EQ(MC_Send_Request_Message(assoc, image), MC_NORMAL_COMPLETION);
            int response = 0;
            char* service = nullptr;
            unsigned short command = 0;
            ASSERT_EQ(MC_Read_Message(assoc, 10, &response, &service, &command), MC_NORMAL_COMPLETION);
            char status[16] = {};
            MC_Get_Value_To_String(response, 0x00000900, sizeof status, status);
            EXPECT_STREQ(status, "0");
            MC_Free_Message(&response);
            // Every case registers a new message, so it is freed inside the loop.
            MC_Free_Message(&image);
        }
        EXPECT_EQ(MC_Close_Association(&assoc), MC_NORMAL_COMPLETION);
        storescp.wait(0);
        std::vector<std::string> got;
        for (const auto& entry : fs::directory_iterator(in)) {
            // Kept as it came: the file says deflated, and its data set is that.
            if (keepsBytes)
                EXPECT_NE(programOutput({"dcmdump", "-q", "-Un", "+P", "0002,0010", entry.path().string()})
                              .find("[1.2.840.10008.1.2.1.99]"),
                          std::string::npos)
                    << entry.path();
            got.push_back(DumpAsImplicit(entry.path().string(), folder));
        }
        // Directory order is unspecified, so both lists are sorted. Comparing whole vectors also
        // checks the number of files.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << (keepsBytes ? "bytes kept" : "parsed");
    }
    MC_Library_Release();
    MC_Set_MergeINI("");
}

} // namespace
