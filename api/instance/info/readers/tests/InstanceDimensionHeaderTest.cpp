// Dimension organisation and per-frame index values read from an enhanced header, by each
// reader (file bytes, full read, header refresh), against pydicom; broken forms record nothing.
#include "api/instance/tests/InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace instancedimensionheadertest {

namespace fs = std::filesystem;

struct Oracle {
    CString uid;
    CString pointers;
    std::vector<std::vector<int>> values;
};

Oracle ReadOracle(const std::string& output)
{
    Oracle oracle;
    std::istringstream lines(output);
    std::string word;
    while (lines >> word) {
        std::string text;
        if (word == "UID" && lines >> text) {
            oracle.uid = CString(std::wstring(text.begin(), text.end()).c_str());
        } else if (word == "POINTERS" && lines >> text) {
            oracle.pointers = CString(std::wstring(text.begin(), text.end()).c_str());
        } else if (word == "FRAME" && lines >> word >> text) {
            std::vector<int> values;
            std::istringstream parts(text);
            for (std::string part; std::getline(parts, part, '\\');)
                values.push_back(std::stoi(part));
            oracle.values.push_back(values);
        }
    }
    return oracle;
}

IXMLDOMNodePtr SixFrameElement()
{
    std::wstring children = L"<sop_instance_uid>1.9</sop_instance_uid>"
                            L"<image_info>6|4|4|1|16|12|2|0|0|1\\1|1.2.840.10008.1.2.1|F||||1|0|0</image_info>";
    for (int i = 1; i <= 6; ++i)
        children += L"<frame_info>" + std::to_wstring(i) + L"</frame_info>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(CString((L"<instance>" + children + L"</instance>").c_str())));
    return document->GetdocumentElement();
}

class Study : public CVDataStudyInfo {
public:
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
};

class InstanceDimensionHeaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new fs::path(instancetest::Scratch("instance_dimensions"));
        std::string output;
        ASSERT_EQ(instancetest::RunOracle("dimensions.py", folder->string(), &output), 0) << output;
        oracle = new Oracle(ReadOracle(output));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete oracle;
    }
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        ASSERT_EQ(oracle->values.size(), 6u);
        study.SetBurn(1);
        series.SetParentStudy(&study);
        series.SetModality(L"MR");
    }
    CString File(const char* name) const { return CString((*folder / name).wstring().c_str()); }

    // What the study and the record hold after a read of sound.dcm.
    void ExpectSound(CVDataInstanceInfo& record, const char* reader)
    {
        EXPECT_EQ(record.ViewState().GetDimensionUID(), oracle->uid) << reader;
        ASSERT_EQ(study.GetNumOfDimension(), 1) << reader;
        EXPECT_EQ(study.GetDimensionUID(0), oracle->uid) << reader;
        int count = 0;
        const CString* references = study.GetDimensionRefArr(oracle->uid, count);
        ASSERT_EQ(count, 1) << reader;
        EXPECT_EQ(references[0], record.GetSOPInstanceUID()) << reader;
        // Only the first organisation's pointers, in the index sequence's order.
        EXPECT_EQ(study.GetDimensionIndexProperty(0), L"StackID/InStackPositionNumber/") << reader;
        EXPECT_EQ(study.GetNumOfDimensionIndexValue(oracle->uid), 6) << reader;
        ASSERT_EQ(record.GetFrameCount(), 6) << reader;
        for (int i = 0; i < 6; ++i) {
            CVDataFrameInfo* frame = record.GetFrameInfo(i);
            ASSERT_NE(frame, nullptr) << reader;
            EXPECT_EQ(frame->GetDimensionIndexPointer(), oracle->pointers) << reader << " frame " << i;
            ASSERT_EQ(frame->GetDimensionSorts().size(), 1u) << reader << " frame " << i;
            EXPECT_EQ(frame->GetDimensionSorts()[0].strDimensionUID, oracle->uid);
            EXPECT_EQ(frame->GetDimensionSorts()[0].values, oracle->values[static_cast<size_t>(i)])
                << reader << " frame " << i;
            // In-stack position first, then the stack.
            const std::vector<int>& v = oracle->values[static_cast<size_t>(i)];
            CString expected;
            expected.Format(L"%d/%d/", v[1], v[0]);
            EXPECT_EQ(frame->PrepareDimension(CString(L"2134103/2134102")), expected) << reader;
        }
    }

    static fs::path* folder;
    static Oracle* oracle;
    instancetest::Session session;
    Study study;
    CVDataSeriesInfo series;
};

fs::path* InstanceDimensionHeaderTest::folder = nullptr;
Oracle* InstanceDimensionHeaderTest::oracle = nullptr;

TEST_F(InstanceDimensionHeaderTest, EachReaderRecordsWhatPydicomReads)
{
    std::vector<CString> paths = {File("sound.dcm")};
    {
        Study own;
        CVDataSeriesInfo fromFiles(paths.data(), 1, &own);
        ASSERT_EQ(fromFiles.GetInstanceCount(), 1);
        CVDataInstanceInfo* record = fromFiles.GetInstanceInfo(0);
        EXPECT_EQ(record->ViewState().GetDimensionUID(), oracle->uid);
        ASSERT_EQ(own.GetNumOfDimension(), 1);
        EXPECT_EQ(own.GetDimensionIndexProperty(0), L"StackID/InStackPositionNumber/");
        ASSERT_EQ(record->GetFrameCount(), 6);
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(record->GetFrameInfo(i)->GetDimensionSorts().size(), 1u);
            EXPECT_EQ(record->GetFrameInfo(i)->GetDimensionSorts()[0].values, oracle->values[static_cast<size_t>(i)]);
        }
    }
    std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(*folder / "sound.dcm");
    ASSERT_NE(header, nullptr);
    CVDataInstanceInfo full(0, SixFrameElement(), &series, 0);
    EXPECT_EQ(full.ParseDICOMInstanceInfo(header.get()), 2);
    ExpectSound(full, "full read");
    // A second read of the same header adds no second sort entry.
    EXPECT_EQ(full.ParseDICOMInstanceInfo(header.get()), 2);
    ExpectSound(full, "full read again");
}

TEST_F(InstanceDimensionHeaderTest, TheHeaderRefreshOfADiscRecordsThemToo)
{
    std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(*folder / "sound.dcm");
    ASSERT_NE(header, nullptr);
    // With the archive's burn information the short refresh runs, else the full one.
    study.SetBurn(1);
    CVDataInstanceInfo shortRead(0, SixFrameElement(), &series, 3);
    EXPECT_EQ(shortRead.ParseDICOMDIRInfo(header.get()), 2);
    EXPECT_EQ(shortRead.ParseDICOMDIRInfo(header.get()), 2);
    ExpectSound(shortRead, "short refresh");
}

TEST_F(InstanceDimensionHeaderTest, TheFullHeaderRefreshRecordsThem)
{
    std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(*folder / "sound.dcm");
    ASSERT_NE(header, nullptr);
    CVDataInstanceInfo record(0, SixFrameElement(), &series, 3);
    study.SetBurn(0);
    EXPECT_EQ(record.ParseDICOMDIRInfo(header.get()), 2);
    ExpectSound(record, "full refresh");
}

TEST_F(InstanceDimensionHeaderTest, BrokenFormsAndPlainFramesRecordNothing)
{
    const char* broken[] = {"no_organisation.dcm", "organisation_without_uid.dcm", "no_index_sequence.dcm",
                            "too_many_values.dcm", "pointer_missing.dcm",          "no_values.dcm",
                            "no_frame_content.dcm"};
    for (const char* name : broken) {
        Study own;
        own.SetBurn(1);
        CVDataSeriesInfo holder;
        holder.SetParentStudy(&own);
        std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(*folder / name);
        ASSERT_NE(header, nullptr) << name;
        CVDataInstanceInfo full(0, SixFrameElement(), &holder, 0);
        EXPECT_EQ(full.ParseDICOMInstanceInfo(header.get()), 2) << name;
        EXPECT_EQ(full.ParseDICOMDIRInfo(header.get()), 2) << name;
        const bool organised =
            std::string(name) != "no_organisation.dcm" && std::string(name) != "organisation_without_uid.dcm";
        // The organisation itself is recorded when the header names one; no frame registers values.
        EXPECT_EQ(own.GetNumOfDimension(), organised ? 1 : 0) << name;
        EXPECT_EQ(own.GetDimensionIndexProperty(0), L"") << name;
        EXPECT_EQ(own.GetNumOfDimensionIndexValue(full.ViewState().GetDimensionUID()), 0) << name;
        for (int i = 0; i < full.GetFrameCount(); ++i) {
            EXPECT_TRUE(full.GetFrameInfo(i)->GetDimensionSorts().empty()) << name << " frame " << i;
            EXPECT_EQ(full.GetFrameInfo(i)->GetDimensionIndexPointer(), L"") << name;
        }
    }
    // A classic single-frame image: no organisation, no sort entry.
    const fs::path plain = *folder / "plain";
    std::unique_ptr<CDcmObject> classic =
        instancetest::MakeObject(plain, {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]", "(0008,0018) UI [1.2.3.77]",
                                         "(0008,0060) CS [MR]", "(0028,0010) US 4", "(0028,0011) US 4"});
    ASSERT_NE(classic, nullptr);
    CVDataInstanceInfo record(0, SixFrameElement(), &series, 0);
    EXPECT_EQ(record.ParseDICOMInstanceInfo(classic.get()), 2);
    EXPECT_EQ(record.ParseDICOMDIRInfo(classic.get()), 2);
    EXPECT_EQ(study.GetNumOfDimension(), 0);
    EXPECT_EQ(study.GetNumOfDimensionIndexValue(CString()), 0);
    EXPECT_TRUE(record.GetFrameInfo(0)->GetDimensionSorts().empty());
}

} // namespace instancedimensionheadertest
