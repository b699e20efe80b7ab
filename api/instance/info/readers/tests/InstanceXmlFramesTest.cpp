// The instance record from the archive's element: its frame and pixel records per open type,
// the header fetched at once when the image text is incomplete, and the dental fall-back.
#include "api/instance/tests/InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"

#include <gtest/gtest.h>

namespace instancexmlframestest {

namespace fs = std::filesystem;

// Wraps the given children in an instance element and returns that root. Text that does not parse
// is reported as a failure, but the test goes on with whatever root there is.
IXMLDOMNodePtr Element(const std::wstring& children)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(CString((L"<instance>" + children + L"</instance>").c_str())));
    return document->GetdocumentElement();
}

// Makes the study's burn flag settable. The tests switch it because it decides whether the pixel
// fields of the image text are taken.
class Study : public CVDataStudyInfo {
public:
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
};

// Notes every request code before it answers, so a test can check which request was made and also
// that none was. Unlike a loader that looks at the code, it answers each request with the same
// borrowed header.
class HeaderLoader : public IVLoader {
public:
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        codes.push_back(code);
        if (header == nullptr)
            return 0;
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    CDcmObject* header = nullptr;
    std::vector<int> codes;
};

// The three lists run in step: entry i of each one belongs to frame i of the record's image store.
struct RecordView {
    std::vector<CString> keys;
    std::vector<DWORD> sizes;
    std::vector<int> states;
};

// Copies what it needs while each frame is locked and unlocks it before the next, so the view
// stays usable after the store is released. A record without a store gives empty lists, and the
// release still pairs with GetImageData.
RecordView Records(CVDataInstanceInfo& record)
{
    RecordView view;
    CLImage* store = record.GetImageData();
    for (int i = 0; store != nullptr && i < store->GetFrameDataCount(); ++i) {
        const CLData* data = store->LockFrameData(i);
        view.keys.push_back(data->m_strDataKey);
        view.sizes.push_back(data->m_nPixelLength);
        view.states.push_back(data->m_nState);
        store->UnlockFrameData(i);
    }
    record.ReleaseImageData();
    return view;
}

class InstanceXmlFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        series.SetParentStudy(&study);
        series.SetModality(L"MR");
    }
    // The study is declared before the series, so it is destroyed after it, and the parent pointer
    // set in SetUp stays valid for the whole life of the series.
    Study study;
    CVDataSeriesInfo series;
};

TEST_F(InstanceXmlFramesTest, FramesAndPixelRecordsPerOpenType)
{
    study.SetBurn(1);
    // The image text starts with 3 frames and a size of 4 by 2. The same text serves with and
    // without frame elements below, so a difference in the result comes from those elements or
    // from the open type.
    const std::wstring image = L"<sop_instance_uid>1.5</sop_instance_uid>"
                               L"<image_info>3|4|2|1|16|12|2|0|0|1\\1|1.2.840.10008.1.2|F||||1|0|0</image_info>"
                               L"<video_info>25:0:40:::::::::1:</video_info>";
    const std::wstring frames = L"<frame_info>1</frame_info><frame_info>2</frame_info><frame_info>3</frame_info>";
    const CString study_uid = series.GetStudyUID();
    for (const int openType : {0, 1, 2}) {
        CVDataInstanceInfo record(0, Element(image + frames), &series, openType);
        EXPECT_EQ(record.GetFrameCount(), 3) << openType;
        const RecordView view = Records(record);
        ASSERT_EQ(view.keys.size(), 3u) << openType;
        for (int i = 0; i < 3; ++i) {
            CString key;
            // A key is the study UID, the SOP instance UID and the frame index from 0, joined by
            // underscores. The second frame of this record therefore ends in "_1.5_1".
            key.Format(L"%s_1.5_%d", study_uid.GetString(), i);
            EXPECT_EQ(view.keys[static_cast<size_t>(i)], key);
            EXPECT_EQ(record.GetFrameInfo(i)->GetFrameIndex(), i);
        }
    }

    // Open type 1 without frame texts: an error frame the view shows as such.
    CVDataInstanceInfo missing(0, Element(image), &series, 1);
    ASSERT_NE(missing.GetFrameInfo(0), nullptr);
    EXPECT_EQ(missing.GetFrameInfo(0)->GetLoaderErrorMsg(), L"Err:Insufficient information from server");
    // The store holds a single record in state 7, although the image text counts three frames.
    EXPECT_EQ(Records(missing).states, std::vector<int>{7});

    // Other open types without frame texts: one bare record until the header tells more.
    CVDataInstanceInfo bare(0, Element(image), &series, 2);
    // The frame count still comes from the image text, 3, while the store holds just one record
    // with an empty key. The two numbers must not be taken for each other here.
    EXPECT_EQ(bare.GetFrameCount(), 3);
    EXPECT_EQ(Records(bare).keys, std::vector<CString>{CString()});

    // Open type 3 without burn information: one frame per counted frame (the image text's
    // pixel fields are not taken then), each named and read from its text.
    study.SetBurn(0);
    CVDataInstanceInfo fast(0,
                            Element(L"<sop_instance_uid>1.6</sop_instance_uid>"
                                    L"<image_info>2|4|2|1|16|12|2|0|0|1\\1|||||1|0|0</image_info>"
                                    L"<frame_info>7</frame_info><frame_info>8</frame_info>"),
                            &series, 3);
    // The text says 2 frames and there are two frame elements, but without burn information the
    // count field is not taken. The count stays 1 and index 1 has no frame.
    EXPECT_EQ(fast.GetFrameCount(), 1);
    ASSERT_EQ(Records(fast).keys.size(), 1u);
    // The last six characters are the SOP instance UID and the index. The study UID before them is
    // left out of the comparison.
    EXPECT_EQ(Records(fast).keys[0].Right(6), L"_1.6_0");
    ASSERT_NE(fast.GetFrameInfo(0), nullptr);
    EXPECT_EQ(fast.GetFrameInfo(1), nullptr);

    // No element at all: one frame with its named record.
    CVDataInstanceInfo none(4, IXMLDOMNodePtr(), &series, 2);
    EXPECT_EQ(none.GetFrameCount(), 1);
    EXPECT_EQ(Records(none).keys.size(), 1u);
}

TEST_F(InstanceXmlFramesTest, AnIncompleteImageTextFetchesTheHeaderAtOnce)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    auto header =
        instancetest::MakeObject(instancetest::Scratch("xml_header") / "h",
                                 {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]", "(0028,0010) US 64",
                                  "(0028,0011) US 32", "(0028,0002) US 1", "(0028,0100) US 16", "(0028,0101) US 12"});
    ASSERT_NE(header, nullptr);
    HeaderLoader loader;
    loader.header = header.get();
    // The loader is registered before the record is made, because the fetch happens inside the
    // record's constructor.
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    study.SetBurn(1);
    // Only the two size fields are 0, and the other pixel fields are filled in. That alone must
    // make the constructor ask for the header.
    CVDataInstanceInfo incomplete(0, Element(L"<image_info>1|0|0|1|16|12|2|0|0|1\\1||F||||1|0|0</image_info>"), &series,
                                  2);
    // Exactly one request, and of the kind made for an instance. A second fetch would add a code
    // and fail here.
    ASSERT_EQ(loader.codes, std::vector<int>{corbant::kLoaderRequestHeaderForInstance});
    // The width comes from the header's columns (0028,0011), 32, and the height from its rows
    // (0028,0010), 64.
    EXPECT_EQ(incomplete.GetImageSize().cx, 32);
    EXPECT_EQ(incomplete.GetImageSize().cy, 64);

    // Complete, or a presentation state: nothing is fetched.
    loader.codes.clear();
    CVDataInstanceInfo complete(0, Element(L"<image_info>1|8|8|1|16|12|2|0|0|1\\1||F||||1|0|0</image_info>"), &series,
                                2);
    series.SetModality(L"PR");
    // The text is the same as the one that caused the fetch above, so only the series' modality PR
    // keeps the header from being requested.
    CVDataInstanceInfo state(0, Element(L"<image_info>1|0|0|1|16|12|2|0|0|1\\1||F||||1|0|0</image_info>"), &series, 2);
    EXPECT_TRUE(loader.codes.empty());
}

TEST_F(InstanceXmlFramesTest, IntraOralImagesTakeTheirToothCodesFromTheHeader)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("xml_dental");
    // The two headers give the tooth in different ways. This one has a code in a sequence,
    // T-54290, which must become "21:", and the other has the finished text "91:" in a private
    // group.
    auto structures = instancetest::MakeObject(
        folder / "structures", {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.1.3]", "(0018,0015) CS [FMX18]",
                                "(0008,2228) SQ (Sequence)", "(fffe,e000) na (Item)", "(0008,0100) SH [T-54290]",
                                "(fffe,e00d) na (ItemDelimitationItem)", "(fffe,e0dd) na (SequenceDelimitationItem)"});
    auto slide = instancetest::MakeObject(folder / "slide",
                                          {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.1.3]", "(0018,0015) CS [FMX12]",
                                           "(0015,0010) LO [DENTAL]", "(0015,1010) LO [BW]", "(0015,1011) LO [91:]"});
    ASSERT_NE(structures, nullptr);
    ASSERT_NE(slide, nullptr);
    HeaderLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    series.SetModality(L"IO");
    const struct {
        CDcmObject* header;
        const wchar_t* comment;
        const wchar_t* fmxType;
    } cases[] = {{structures.get(), L"21:", L"FMX18"}, {slide.get(), L"91:", L"FMX12"}};
    for (const auto& c : cases) {
        loader.header = c.header;
        // The element holds no tooth texts, so the type and the comment checked below can come
        // only from the header.
        CVDataInstanceInfo record(0, Element(L"<image_info2>x</image_info2>"), &series, 2);
        EXPECT_EQ(record.Attributes().GetImageComment(), c.comment);
        EXPECT_EQ(record.Attributes().GetFMXType(), c.fmxType);
        EXPECT_EQ(record.Attributes().GetSliceNo(), L"");
        // The type also becomes the series' body part. The second pass expects FMX12, so a later
        // record replaces what an earlier one set.
        EXPECT_EQ(series.GetBodyPart(), c.fmxType);
    }
    // Given by the archive, nothing is fetched.
    loader.codes.clear();
    // The loader still holds the slide header with tooth 91. A comment of "11:" therefore shows
    // that the archive's own text was used.
    CVDataInstanceInfo given(0,
                             Element(L"<tooth_type>FMX18</tooth_type><tooth_position>11:</tooth_position>"
                                     L"<image_info2>x</image_info2>"),
                             &series, 2);
    EXPECT_TRUE(loader.codes.empty());
    EXPECT_EQ(given.Attributes().GetImageComment(), L"11:");
}

} // namespace instancexmlframestest
