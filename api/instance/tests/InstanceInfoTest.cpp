// The instance record's data model: start values, accessors with rules of their own, and the
// share logins that records and their copies hold once.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

namespace instanceinfotest {

// Opens the record's protected parts to the tests.
class TestInstance : public CVDataInstanceInfo {
public:
    using CVDataInstanceInfo::CVDataInstanceInfo;
    void SetPixels(int columns, int rows, int bits, int samples)
    {
        m_record.m_nColumns = columns;
        m_record.m_nRows = rows;
        m_record.m_nBitsAllocated = bits;
        m_record.m_nSamplesPerPixel = samples;
    }
    void SetMagFactor(double factor) { m_record.m_dMagFactor = factor; }
    void SetFrameOfReference(const CString& uid) { m_record.m_strFrameOfReferenceUID = uid; }
};

TEST(InstanceInfoTest, StartValuesOfARecordFromAnEmptyElement)
{
    IXMLDOMNodePtr node = CreateXMLDocument(L"instance", FALSE);
    TestInstance record(3, node, nullptr, 2);
    EXPECT_EQ(record.GetFrameCount(), 1);
    EXPECT_EQ(record.Identity().GetOrdinal(), 1);
    double horizontal = 0.0;
    double vertical = 0.0;
    EXPECT_EQ(record.Identity().GetAspectRatio(horizontal, vertical), 1);
    EXPECT_EQ(horizontal, 1.0);
    EXPECT_EQ(vertical, 1.0);
    EXPECT_EQ(record.Identity().GetAspectRatio().x, 1.0);
    EXPECT_EQ(record.GetCompleteStat(), L"P");
    EXPECT_EQ(record.GetVerifyStat(), L"U");
    // The record is classified once built: any class but CT is "other".
    EXPECT_EQ(record.GetMammoMGType(), 2);
    // Reset, a record without a class asks the loader for one; there is none here.
    record.ViewState().InitValue();
    EXPECT_EQ(record.GetMammoMGType(), -1);
    EXPECT_EQ(record.GetMagFactor(), 1.0);
    EXPECT_EQ(record.GetOpenType(), 2);
    EXPECT_EQ(record.GetInstanceIndex(), 3);
    EXPECT_EQ(record.GetKOState(), 0);
    EXPECT_EQ(record.GetOldHide(), 0);
    EXPECT_EQ(record.Attributes().GetDisplayFrameRate(), 0);
    int first = -1;
    int last = -1;
    record.Identity().GetTomoSlabRange(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(record.GetFrameInfo(-1), nullptr);
    EXPECT_EQ(record.GetFrameInfo(1), nullptr);
    EXPECT_NE(record.GetFrameInfo(0), nullptr);
    EXPECT_EQ(record.GetRegionCalInfo(0), nullptr);
    EXPECT_EQ(record.Identity().GetSpecialViewType(0), L"");
    EXPECT_EQ(record.Identity().GetShareLogin(0), nullptr);
    EXPECT_EQ(record.ViewState().GetVolumePriority(), nullptr);
    EXPECT_EQ(record.ViewState().GetImageData3DWS(), record.GetImageData());
    record.ReleaseImageData();
}

TEST(InstanceInfoTest, AccessorsWithRulesOfTheirOwn)
{
    TestInstance record;
    const struct {
        double factor;
        double expected;
    } factors[] = {{0.0, 1.0}, {-1.0, 1.0}, {2.5, 2.5}};
    for (const auto& f : factors) {
        record.SetMagFactor(f.factor);
        EXPECT_EQ(record.GetMagFactor(), f.expected);
    }
    const struct {
        int columns, rows, bits, samples;
        unsigned long bytes;
    } sizes[] = {{512, 512, 16, 1, 524288}, {512, 512, 8, 1, 262144}, {512, 512, 8, 3, 786432}, {0, 512, 16, 1, 0}};
    for (const auto& s : sizes) {
        record.SetPixels(s.columns, s.rows, s.bits, s.samples);
        EXPECT_EQ(record.Identity().CalculateImageSize(), s.bytes);
    }
    record.ViewState().SetOldRotate(90);
    record.ViewState().SetOldFlip(1);
    EXPECT_EQ(record.ViewState().GetOldRotate(), 90);
    EXPECT_EQ(record.ViewState().GetOldFlip(), 1);
    record.ViewState().SetOldFlip(0, 180);
    EXPECT_EQ(record.ViewState().GetOldRotate(), 180);

    record.SetFrameOfReference(L"1.2.3");
    LPCWSTR uid = record.ViewState().GetFrameOfReferenceUID();
    EXPECT_STREQ(uid, L"1.2.3");
    EXPECT_EQ(uid, record.ViewState().GetFrameOfReferenceUID());

    const BYTE header[] = {1, 2, 3};
    record.Identity().SetHeaderForEnhancedCRMR(header, 3);
    ASSERT_EQ(record.ViewState().GetHeaderSizeForEnhancedCRMR(), 3);
    EXPECT_EQ(record.ViewState().GetHeaderForEnhancedCRMR()[2], 3);
    record.Identity().SetHeaderForEnhancedCRMR(nullptr, 0);
    EXPECT_EQ(record.ViewState().GetHeaderForEnhancedCRMR(), nullptr);

    auto region = std::make_unique<_REGION_CALIBRATION>();
    region->xDelta = 0.5;
    record.Locations().AddRegionCalInfo(std::move(region));
    EXPECT_EQ(record.GetRegionCalCount(), 1);
    EXPECT_EQ(record.GetRegionCalInfo(0)->xDelta, 0.5);
    EXPECT_EQ(record.GetRegionCalInfo(1), nullptr);
    record.DeleteImage();
    EXPECT_EQ(record.IsDeletedImage(), 1);
    record.Identity().SetTomoSlabRange(2, 5);
    int first = 0;
    int last = 0;
    record.Identity().GetTomoSlabRange(first, last);
    EXPECT_EQ(first + last, 7);
}

TEST(InstanceInfoTest, TheEnhancedUIDFollowsTheInstanceUIDUntilAFrameIsSplitOff)
{
    TestInstance record;
    EXPECT_EQ(record.Identity().GetSOPInstanceUIDForEnhance(), L"");
    record.Identity().SetInstanceInfo(L"1.2.3", L"1.2.840.10008.5.1.4.1.1.4.1");
    EXPECT_EQ(record.Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3");
    record.Identity().MarkAsEnhancedFrame(4);
    EXPECT_EQ(record.Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3_4");
    EXPECT_EQ(record.GetSOPInstanceUID(), L"1.2.3");
    // A copy of the whole record is the instance's again; a split copy names its own frame.
    const CVDataInstanceInfo copy(&record, nullptr, 0, 0, nullptr);
    EXPECT_EQ(copy.Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3");
    const CVDataInstanceInfo split(&record, nullptr, 0, 1, 0);
    EXPECT_EQ(split.Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3_0");
    record.Identity().SetInstanceInfo(L"7.8", L"1.2.840.10008.5.1.4.1.1.4.1");
    EXPECT_EQ(record.Identity().GetSOPInstanceUIDForEnhance(), L"7.8");
    EXPECT_EQ(split.Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3_0");
}

TEST(InstanceInfoTest, TheParentStudyFallsBackToTheSeries)
{
    CVDataStudyInfo study;
    IXMLDOMNodePtr node = CreateXMLDocument(L"series", FALSE);
    AppendChildElement(AppendChildElement(node, L"instance", L"", 0), L"sop_instance_uid", L"1", 0);
    CVDataSeriesInfo series(node, &study, 0, CString(), 0);
    CVDataInstanceInfo* instance = series.GetInstanceInfo(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetParentStudyInfo(), &study);
    instance->Identity().SetParentStudy(nullptr);
    EXPECT_EQ(instance->GetParentStudyInfo(), &study);
    CVDataInstanceInfo alone;
    EXPECT_EQ(alone.GetParentStudyInfo(), nullptr);
}

TEST(InstanceInfoTest, ShareLoginsAreHeldOnceAndLetGoWithTheLastRecord)
{
    std::weak_ptr<const CVShareLogin> watch;
    {
        auto source = std::make_unique<CVDataInstanceInfo>();
        auto login = std::make_shared<const CVShareLogin>(L"archive", L"s3cret");
        watch = login;
        source->Locations().GetShareLogins().push_back(login);
        login.reset();
        auto copy = std::make_unique<CVDataInstanceInfo>(source.get(), nullptr, 0, 1, nullptr);
        ASSERT_NE(copy->Identity().GetShareLogin(0), nullptr);
        EXPECT_EQ(copy->Identity().GetShareLogin(0), source->Identity().GetShareLogin(0));
        EXPECT_EQ(copy->Identity().GetShareLogin(0)->GetPassword(), L"s3cret");
        EXPECT_EQ(watch.use_count(), 2);
        source.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(copy->Identity().GetShareLogin(0)->GetUserName(), L"archive");
    }
    EXPECT_TRUE(watch.expired());
}

} // namespace instanceinfotest

namespace instanceinfotest {

TEST(InstanceInfoTest, LoginTextsBecomeSharedLogins)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<std::wstring, std::wstring>> logins;
    };
    const Case cases[] = {
        {L"u1\u0101p1\u0202u2\u0101p2", {{L"u1", L"p1"}, {L"u2", L"p2"}}},
        {L"u1\u0101p1\u0202", {{L"u1", L"p1"}}},
        {L"only", {{L"", L"only"}}},
        {L"\u0202u\u0101p", {{L"\u0202u", L"p"}}},
        {L"u\u0101p", {{L"u", L"p"}}},
    };
    for (const Case& c : cases) {
        CVDataInstanceInfo record;
        EXPECT_EQ(record.Locations().ParseLoginInfo(c.text), 2);
        ASSERT_EQ(record.Locations().GetShareLogins().size(), c.logins.size()) << c.text;
        for (size_t i = 0; i < c.logins.size(); ++i) {
            EXPECT_EQ(record.Identity().GetShareLogin(static_cast<int>(i))->GetUserName().str(), c.logins[i].first);
            EXPECT_EQ(record.Identity().GetShareLogin(static_cast<int>(i))->GetPassword().str(), c.logins[i].second);
        }
        EXPECT_EQ(record.Identity().GetLoginInfo(), L"") << "the login text is not kept";
    }
    CString secret = L"s3cret";
    CVShareLogin::Wipe(secret);
    EXPECT_TRUE(secret.IsEmpty());
}

TEST(InstanceInfo, EveryVideoTransferSyntaxIsAMovie)
{
    const struct {
        const wchar_t* syntax;
        bool movie;
    } cases[] = {
        {L"1.2.840.10008.1.2.4.100", true},   {L"1.2.840.10008.1.2.4.100.1", true},
        {L"1.2.840.10008.1.2.4.101", true},   {L"1.2.840.10008.1.2.4.102", true},
        {L"1.2.840.10008.1.2.4.103", true},   {L"1.2.840.10008.1.2.4.104.1", true},
        {L"1.2.840.10008.1.2.4.106", true},   {L"1.2.840.10008.1.2.4.107", true},
        {L"1.2.840.10008.1.2.4.108", true},   {L"1.2.840.10008.1.2.4.109", false},
        {L"1.2.840.10008.1.2.4.99", false},   {L"1.2.840.10008.1.2.4.70", false},
        {L"1.2.840.10008.1.2.4.1000", false}, {L"1.2.840.10008.1.2.4.100.2", false},
        {L"1.2.840.10008.1.2.1", false},      {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVInstanceReaders::IsVideoTransferSyntax(c.syntax), c.movie) << CStringA(c.syntax).GetString();
}

} // namespace instanceinfotest
