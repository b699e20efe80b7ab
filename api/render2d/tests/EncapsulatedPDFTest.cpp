// The document of an encapsulated PDF instance: its bytes against dcm2pdf's output of a file
// made by pdf2dcm, a data set without the document, files that are no DICOM, the written
// file's name from the SOP instance UID, and the opener found on PATH.
#include "api/framework/tests/DcmTestSession.h"
#include "api/render2d/VUIEncapsulatedPDFctrl.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace encapsulatedpdftest {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

CString Wide(const fs::path& path)
{
    return CString(path.wstring().c_str());
}

} // namespace encapsulatedpdftest

TEST(EncapsulatedPDF, TheDocumentsBytesAreDcm2pdfsAndBadFilesGiveNone)
{
    using namespace encapsulatedpdftest;
    DcmTestSession session(L"PDF_TEST");
    ASSERT_TRUE(session.Started());
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "encapsulated_pdf";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A one-page PDF of odd length, so that the DICOM value carries a pad byte.
    const std::string pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    std::ofstream(folder / "source.pdf", std::ios::binary) << pdf;
    ASSERT_EQ(testkit::RunTool("pdf2dcm " + testkit::Quote(folder / "source.pdf") + " " + testkit::Quote(folder / "doc.dcm")), 0);
    ASSERT_EQ(testkit::RunTool("dcm2pdf " + testkit::Quote(folder / "doc.dcm") + " " + testkit::Quote(folder / "out.pdf")), 0);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(CVUIEncapsulatedPDFctrl::ReadDocument(Wide(folder / "doc.dcm"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Read(folder / "out.pdf"));
    // The same class without the document: an empty one.
    ASSERT_TRUE(testkit::MakeDicom(folder / "empty.dcm", {"(0008,0016) UI =EncapsulatedPDFStorage",
                                                          "(0008,0018) UI [1.2.3.4]", "(0008,0060) CS [DOC]"}));
    EXPECT_TRUE(CVUIEncapsulatedPDFctrl::ReadDocument(Wide(folder / "empty.dcm"), bytes));
    EXPECT_TRUE(bytes.empty());
    std::ofstream(folder / "text.dcm") << "not a DICOM file";
    EXPECT_FALSE(CVUIEncapsulatedPDFctrl::ReadDocument(Wide(folder / "text.dcm"), bytes));
    EXPECT_FALSE(CVUIEncapsulatedPDFctrl::ReadDocument(Wide(folder / "missing.dcm"), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(EncapsulatedPDF, TheFileIsNamedFromAPlainUidAndTheOpenerComesFromAbsoluteFoldersOfPath)
{
    using namespace encapsulatedpdftest;
    EXPECT_EQ(CVUIEncapsulatedPDFctrl::DocumentPath(L"/t/", L"1.2.840.5"), CString(L"/t/DCM_PDF_1.2.840.5.pdf"));
    for (const wchar_t* uid : {L"", L"../../x", L"1..2", L"1.2/3", L".1.2", L"1.2.", L"1.2.3\\x"}) {
        const CString path = CVUIEncapsulatedPDFctrl::DocumentPath(L"/t/", uid);
        EXPECT_EQ(path.Left(11), CString(L"/t/DCM_PDF_")) << CStringA(uid).GetString();
        const CString name = path.Mid(11, path.GetLength() - 15);
        EXPECT_EQ(name.SpanIncluding(L"0123456789."), name) << CStringA(path).GetString();
        EXPECT_EQ(name.Find(L".."), -1);
    }
    const fs::path bin = fs::path(PELIDOR_TEST_TMP) / "opener_bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* saved = std::getenv("PATH");
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("PATH", ("relative/bin::" + bin.string() + ":/usr/bin").c_str(), 1);
    EXPECT_EQ(CVUIEncapsulatedPDFctrl::OpenerPath(), Wide(bin / "xdg-open"));
    ::setenv("PATH", "relative", 1);
    EXPECT_EQ(CVUIEncapsulatedPDFctrl::OpenerPath(), CString());
    ::setenv("PATH", keep.c_str(), 1);
}
