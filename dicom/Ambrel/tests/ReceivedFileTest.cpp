// Files written from C-STORE requests that storescu sent to our listener: valid Part 10
// files (dciodvfy), holding what was sent (dcmdump of the data set), with file meta built
// from the message.
#include "AssocFixture.h"

#include "Ambrel/DcmAssocListener.h"

#include "testkit/TestKit.h"

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testkit::Quote;
using testkit::RunTool;

namespace test {
namespace {

class ReceivedFile : public AssocFixture {
protected:
    std::string ExtraIni() const override
    {
        return "[Service List Received]\nSERVICE_1 = SC_ANY\n"
               "[Service SC_ANY]\nSOP_CLASS_UID = 1.2.840.10008.5.1.4.1.1.7\nSYNTAX_LIST = AnySc\n"
               "[Syntax List AnySc]\nSYNTAX_1 = 1.2.840.10008.1.2.4.70\nSYNTAX_2 = 1.2.840.10008.1.2.5\n"
               "SYNTAX_3 = 1.2.840.10008.1.2.1\nSYNTAX_4 = 1.2.840.10008.1.2\n";
    }

    // A secondary capture that dciodvfy accepts as it is.
    std::string MakeCapture(const std::string& name)
    {
        std::string pixels;
        for (int i = 0; i < 64; ++i)
            pixels += (i ? "\\" : "") + std::to_string((i * 37) % 256);
        const std::string dump = netpeers::writeText(folder + "/" + name + ".dump",
            "(0002,0010) UI =LittleEndianExplicit\n"
            "(0008,0005) CS [ISO_IR 100]\n(0008,0016) UI =SecondaryCaptureImageStorage\n"
            "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.9.11.1]\n(0008,0020) DA [20240102]\n"
            "(0008,0030) TM [101500]\n(0008,0050) SH (no value available)\n(0008,0060) CS [OT]\n"
            "(0008,0064) CS [WSD]\n(0008,0070) LO (no value available)\n(0008,0090) PN (no value available)\n"
            "(0010,0010) PN [Test^Patient]\n(0010,0020) LO [PID1]\n(0010,0030) DA (no value available)\n"
            "(0010,0040) CS (no value available)\n(0020,000d) UI [1.2.826.0.1.3680043.10.1437.9.11.2]\n"
            "(0020,000e) UI [1.2.826.0.1.3680043.10.1437.9.11.3]\n(0020,0010) SH [S1]\n"
            "(0020,0011) IS [1]\n(0020,0013) IS [1]\n"
            "(0020,0020) CS (no value available)\n(0020,0060) CS (no value available)\n"
            "(0028,0002) US 1\n(0028,0004) CS [MONOCHROME2]\n(0028,0010) US 8\n(0028,0011) US 8\n"
            "(0028,0100) US 8\n(0028,0101) US 8\n(0028,0102) US 7\n(0028,0103) US 0\n"
            "(7fe0,0010) OB " + pixels + "\n");
        const std::string file = folder + "/" + name + ".dcm";
        return RunTool("dump2dcm --write-xfer-little " + Quote(dump) + " " + Quote(file)) == 0 ? file : "";
    }

    // Serves one association, writing each received object into `out`.
    void Serve(const std::string& out, int* written)
    {
        CDcmAssocListener listener(&app);
        DCMRESULT listened = DCM_FAILURE;
        for (int attempt = 0; attempt < 3 && listened != DCM_SUCCESS; ++attempt)
            listened = listener.Listen(L"Received", 20, nullptr);
        if (listened != DCM_SUCCESS || listener.Accept() != DCM_SUCCESS)
            return;
        for (;;) {
            CDcmObject request;
            CString service;
            unsigned short command = 0;
            if (listener.ReceiveRequest(request, service, &command, 20) != DCM_SUCCESS)
                break;
            if (request.ToFile(Wide(out)) == DCM_SUCCESS && request.WriteFile(app) == DCM_SUCCESS)
                ++*written;
            CDcmObject response;
            response.Create(service, static_cast<unsigned short>(command | 0x8000));
            listener.SendResponse(response, 0);
        }
        listener.Close();
    }

    // dcmdump of the data set alone (the meta differs by design).
    static std::string DataSetListing(const std::string& file)
    {
        std::string listing;
        RunTool("dcmdump -q " + Quote(file), &listing);
        const auto start = listing.find("# Dicom-Data-Set");
        return start == std::string::npos ? listing : listing.substr(listing.find('\n', start));
    }
};

TEST_F(ReceivedFile, StoredObjectsAreValidFilesHoldingWhatWasSent)
{
    const std::string native = MakeCapture("native");
    ASSERT_FALSE(native.empty());
    const std::string jpeg = folder + "/jpeg.dcm";
    const std::string rle = folder + "/rle.dcm";
    ASSERT_EQ(RunTool("dcmcjpeg " + Quote(native) + " " + Quote(jpeg)), 0);
    ASSERT_EQ(RunTool("dcmcrle " + Quote(native) + " " + Quote(rle)), 0);

    // storescu proposes a compressed syntax only when told to.
    const std::pair<std::string, std::string> cases[] = {{native, "-x="}, {jpeg, "-xs"}, {rle, "-xr"}};
    for (const auto& [sent, propose] : cases) {
        SCOPED_TRACE(sent);
        std::string verdict;
        RunTool("dciodvfy " + Quote(sent), &verdict);
        ASSERT_EQ(verdict.find("Error"), std::string::npos) << "fixture itself: " << verdict;

        const std::string out = folder + "/received.dcm";
        fs::remove(out);
        int written = 0;
        std::thread listener([&] { Serve(out, &written); });
        netpeers::waitForPort(listenPort);
        const int sent_ok = RunScu({"storescu", "-R", propose, "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), sent},
                                   "storescu.log");
        listener.join();
        ASSERT_EQ(sent_ok, 0);
        ASSERT_EQ(written, 1);

        RunTool("dciodvfy " + Quote(out), &verdict);
        EXPECT_EQ(verdict.find("Error"), std::string::npos) << verdict;
        EXPECT_EQ(DataSetListing(out), DataSetListing(sent));
        std::string meta;
        RunTool("dcmdump -q -M " + Quote(out), &meta);
        EXPECT_NE(meta.find("(0002,0002) UI =SecondaryCaptureImageStorage"), std::string::npos) << meta;
        EXPECT_NE(meta.find("1.2.826.0.1.3680043.10.1437.9.11.1"), std::string::npos) << meta;
    }
}

} // namespace
} // namespace test
