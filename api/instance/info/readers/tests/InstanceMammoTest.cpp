// Mammography, tomosynthesis and dental attributes of an instance record, over headers made
// with dump2dcm.
#include "api/instance/tests/InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"

#include <gtest/gtest.h>

namespace instancemammotest {

namespace fs = std::filesystem;

class Record : public CVDataInstanceInfo {
public:
    Record() : CVDataInstanceInfo(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2) {}
    void SetSOPClass(const CString& uid) { m_record.m_strSOPClassUID = uid; }
    void SetImageType(const CString& type) { m_record.m_strImageType = type; }
    void SetViewCode(const CString& code) { m_record.WriteRare().m_strGantryAngle = code; }
    void SetSeries(CVDataSeriesInfo* series) { m_record.m_pParentSeries = series; }
    void SetStudy(CVDataStudyInfo* study) { m_record.m_pParentStudy = study; }
    double RawFactor() const { return m_record.m_dMagFactor; }
};

class FakeServer : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetGEMagnificationOption() override { return option; }
    int option = 0;
};

class MammoProperties : public CVProperties {
public:
    int GetProperty(UINT id, void* value, void*) override
    {
        if (id != corbant::kPropertyMammoMirror)
            return 0;
        *static_cast<int*>(value) = mirror;
        return 2;
    }
    int mirror = 0;
};

class FakeProperties : public IVPropertyManager {
public:
    int AddProperties(CString, CVProperties*) override { return 0; }
    CVProperties* GetProperties(CString name) override { return name == L"Mammo" ? &mammo : nullptr; }
    int RemoveProperties(CVProperties*) override { return 0; }
    MammoProperties mammo;
};

class HeaderLoader : public IVLoader {
public:
    int Request(int code, void* target, CString&, CString&, void** result, int, int, int) override
    {
        ++requests;
        if (code != corbant::kLoaderRequestHeader || header == nullptr)
            return 0;
        auto* record = static_cast<CVDataInstanceInfo*>(target);
        record->ParseDICOMDIRInfo(header);
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    CDcmObject* header = nullptr;
    int requests = 0;
};

std::vector<std::string> ViewCode(const char* code, std::vector<const char*> modifiers)
{
    std::vector<std::string> lines = {"(0054,0220) SQ (Sequence with explicit length #=1)",
                                      "(fffe,e000) na (Item with explicit length #=2)",
                                      std::string("(0008,0100) SH [") + code + "]"};
    if (!modifiers.empty()) {
        lines.push_back("(0054,0222) SQ (Sequence with explicit length #=1)");
        for (const char* modifier : modifiers) {
            lines.push_back("(fffe,e000) na (Item with explicit length #=1)");
            lines.push_back(std::string("(0008,0100) SH [") + modifier + "]");
            lines.push_back("(fffe,e00d) na (ItemDelimitationItem)");
        }
        lines.push_back("(fffe,e0dd) na (SequenceDelimitationItem)");
    }
    lines.push_back("(fffe,e00d) na (ItemDelimitationItem)");
    lines.push_back("(fffe,e0dd) na (SequenceDelimitationItem)");
    return lines;
}

std::vector<std::string> CodeItems(const char* sequence, std::vector<const char*> codes)
{
    std::vector<std::string> lines = {std::string("(") + sequence + ") SQ (Sequence)"};
    for (const char* code : codes) {
        lines.push_back("(fffe,e000) na (Item)");
        lines.push_back(std::string("(0008,0100) SH [") + code + "]");
        lines.push_back("(fffe,e00d) na (ItemDelimitationItem)");
    }
    lines.push_back("(fffe,e0dd) na (SequenceDelimitationItem)");
    return lines;
}

std::unique_ptr<CDcmObject> Make(const fs::path& file, std::vector<std::string> lines)
{
    lines.insert(lines.begin(), "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.1.2]");
    return instancetest::MakeObject(file, lines);
}

TEST(InstanceMammoTest, ThumbnailOrientationAndViews)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    FakeProperties properties;
    session.Lookups().SetViewer(corbant::kViewerPropertyManager, &properties);
    const fs::path folder = instancetest::Scratch("mammo_views");
    const struct {
        const char* name;
        const char* imageLaterality; // empty: none
        const char* laterality;
        const char* orientation;
        int mirrorOption;
        int rotate;
        int flip;
    } cases[] = {
        {"lmlo_a", "L", "", "A\\FR", 0, 0, 0},    {"lmlo_p", "L", "", "P\\FR", 0, 0, 1},
        {"lmlo_hl", "L", "", "A\\HL", 0, 180, 1}, {"lmlo_p_opt", "L", "", "P\\FR", 1, 0, 0},
        {"rcc_r", "", "R", "P\\R", 0, 180, 1},    {"rcc_l", "R", "", "A\\L", 0, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = ViewCode("R-10226", {"R-102D6", "R-102C2"});
        if (*c.imageLaterality != '\0')
            lines.push_back(std::string("(0020,0062) CS [") + c.imageLaterality + "]");
        lines.push_back(std::string("(0020,0020) CS [") + c.orientation + "]");
        lines.push_back("(0008,0068) CS [FOR PRESENTATION]");
        auto header = Make(folder / c.name, lines);
        ASSERT_NE(header, nullptr) << c.name;
        properties.mammo.mirror = c.mirrorOption;
        Record record;
        if (*c.laterality != '\0') {
            auto lateral =
                Make(folder / (std::string(c.name) + "_lat"), {std::string("(0020,0060) CS [") + c.laterality + "]"});
            record.ParseDICOMInstanceInfo(lateral.get());
        }
        record.Readers().UpdateMammoInfo(header.get());
        EXPECT_EQ(record.ViewState().GetRotate4Thumb(), c.rotate) << c.name;
        EXPECT_EQ(record.ViewState().GetFlip4Thumb(), c.flip) << c.name;
        EXPECT_EQ(record.GetImageLaterality(), CString(c.imageLaterality)) << c.name;
        EXPECT_EQ(record.ViewState().GetGantryAngle(), L"R-10226");
        EXPECT_EQ(record.ViewState().GetPresentationIntentType(), L"FOR PRESENTATION");
        ASSERT_EQ(record.ViewState().GetNumOfSpecialViewType(), 2);
        EXPECT_EQ(record.Identity().GetSpecialViewType(1), L"R-102C2");
        EXPECT_EQ(record.Identity().GetSpecialViewType(2), L"");
    }

    // Tomosynthesis: the thumbnail's orientation becomes the image's without a study.
    auto tomo = Make(folder / "tomo", [] {
        std::vector<std::string> lines = ViewCode("R-10226", {});
        lines.push_back("(0020,0062) CS [L]");
        lines.push_back("(0020,0020) CS [P\\HL]");
        return lines;
    }());
    Record record;
    record.SetSOPClass(L"1.2.840.10008.5.1.4.1.1.13.1.3");
    record.Readers().UpdateMammoInfo(tomo.get());
    EXPECT_EQ(record.ViewState().GetFlip4Thumb(), 0);
    EXPECT_EQ(record.ViewState().GetOldRotate(), 180);
    EXPECT_EQ(record.ViewState().GetOriginalRotate(), 180);
    EXPECT_EQ(record.ViewState().GetOldFlip(), 0);
}

TEST(InstanceMammoTest, MagnificationFactor)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    FakeServer server;
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &server);
    const fs::path folder = instancetest::Scratch("mammo_magnification");
    const struct {
        const char* name;
        int option;
        std::vector<std::string> lines;
        double factor;
    } cases[] = {
        {"ge_01",
         1,
         {"(0008,0070) LO [GE MEDICAL SYSTEMS]", "(0018,1114) DS [1.08]", "(0018,1164) DS [0.1\\0.1]"},
         1.08},
        {"ge_094",
         1,
         {"(0008,0070) LO [GE MEDICAL SYSTEMS]", "(0018,1114) DS [1.08]", "(0018,1164) DS [0.094\\0.094]"},
         1.0},
        {"spacing", 0, {"(0018,1114) DS [1.2]", "(0018,1164) DS [0.1\\0.1]", "(0028,0030) DS [0.1\\0.1]"}, 1.0},
        {"distances",
         0,
         {"(0018,1110) DS [1000]", "(0018,1111) DS [900]", "(0018,1164) DS [0.1\\0.1]"},
         1000.0 / 900.0},
        // Without a Manufacturer the maker's rule does not apply: the written factor holds.
        {"no_maker", 1, {"(0018,1114) DS [1.2]", "(0018,1164) DS [0.094\\0.094]"}, 1.2},
        {"other_maker", 1, {"(0008,0070) LO [OTHER]", "(0018,1114) DS [1.2]", "(0018,1164) DS [0.094\\0.094]"}, 1.2},
        // A patient at distance 0 gives no factor rather than an infinite one.
        {"zero_patient", 0, {"(0018,1110) DS [1000]", "(0018,1111) DS [0]", "(0018,1164) DS [0.1\\0.1]"}, 1.0},
    };
    for (const auto& c : cases) {
        server.option = c.option;
        auto header = Make(folder / c.name, c.lines);
        ASSERT_NE(header, nullptr) << c.name;
        Record record;
        record.Readers().UpdateMammoInfo(header.get());
        EXPECT_DOUBLE_EQ(record.GetMagFactor(), c.factor) << c.name;
    }
}

TEST(InstanceMammoTest, MammographyTypeAndTheHeaderAskedForIt)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("mammo_type");
    HeaderLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    auto header = Make(folder / "h", [] {
        std::vector<std::string> lines = ViewCode("R-10242", {});
        lines.push_back("(0020,0062) CS [R]");
        return lines;
    }());
    loader.header = header.get();

    const struct {
        const wchar_t* sopClass;
        const wchar_t* imageType;
        const wchar_t* viewCode;
        int type;
        const wchar_t* laterality;
    } cases[] = {
        {L"1.2.840.10008.5.1.4.1.1.13.1.3", L"", L"X", 1, L"R"},
        {L"1.2.840.10008.5.1.4.1.1.2", L"DERIVED/PRIMARY/TOMO/LEFT", L"X", 1, L"L"},
        {L"1.2.840.10008.5.1.4.1.1.2", L"DERIVED/PRIMARY/AXIAL", L"", -1, L""},
        {L"1.2.840.10008.5.1.4.1.1.4", L"", L"", 2, L""},
    };
    for (const auto& c : cases) {
        Record record;
        record.SetSOPClass(c.sopClass);
        record.SetImageType(c.imageType);
        record.SetViewCode(c.viewCode);
        record.Readers().UpdateHeaderInfo();
        EXPECT_EQ(record.GetMammoMGType(), c.type == -1 ? 2 : c.type) << c.imageType;
        EXPECT_EQ(record.GetImageLaterality(), CString(c.laterality)) << c.imageType;
    }
    // A digital mammogram without view code asks for its header, which fills it.
    loader.requests = 0;
    Record mammogram;
    mammogram.SetSOPClass(L"1.2.840.10008.5.1.4.1.1.1.2");
    mammogram.Readers().UpdateHeaderInfo();
    EXPECT_EQ(loader.requests, 1);
    EXPECT_EQ(mammogram.GetMammoMGType(), 0);
    EXPECT_EQ(mammogram.ViewState().GetGantryAngle(), L"R-10242");

    // Without its own class the record reads the header's.
    Record unknown;
    unknown.ViewState().InitValue();
    EXPECT_EQ(unknown.GetMammoMGType(), 0);
    session.Lookups().SetViewer(corbant::kViewerLoader, nullptr);
    Record alone;
    alone.ViewState().InitValue();
    EXPECT_EQ(alone.GetMammoMGType(), -1);
}

TEST(InstanceMammoTest, ToothCodesForATemplate)
{
    Record record;
    const struct {
        const wchar_t* type;
        const wchar_t* codes;
        int result;
    } cases[] = {
        {L"FMX18", L"13:", 2}, {L"FMX18", L"13:14:", 2}, {L"FMX18", L"53:", 0}, {L"FMX12", L"53:", 2},
        {L"FMX22", L"11:", 0}, {L"1", L"97:", 2},        {L"2", L"13:", 0},     {L"FMX18", L"13:23:", 0},
        {L"FMX12", L"91:", 2}, {L"FMX12", L"85:", 2},    {L"FMX18", L"48:", 2},
    };
    for (const auto& c : cases) {
        CString type = c.type;
        CString templateType = c.type;
        CString codes = c.codes;
        EXPECT_EQ(record.Readers().CheckValidateImgCommentFMX(type, templateType, codes), c.result)
            << c.type << " " << c.codes;
        EXPECT_EQ(codes, c.result == 2 ? CString(c.codes) : CString()) << c.type << " " << c.codes;
        EXPECT_EQ(type, c.result == 2 ? CString(c.type) : CString());
    }
}

TEST(InstanceMammoTest, ToothCodesFromDentalHeaders)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("dental");
    CVDataSeriesInfo series;
    const struct {
        const char* name;
        std::vector<const char*> codes;
        int result;
        const wchar_t* toothCodes;
        const wchar_t* fmxType;
    } structures[] = {
        {"t29", {"T-54290"}, 2, L"21:", L"FMX18"},
        {"t61", {"T-54610"}, 2, L"51:", L"FMX12"},
        {"t21_45", {"T-54210", "T-54450"}, 2, L"18:41:", L"FMX18"},
        {"other", {"T-11111"}, 0, L"", L""},
        {"t60", {"T-54600"}, 0, L"", L""},
    };
    for (const auto& s : structures) {
        auto header = Make(folder / s.name, CodeItems("0008,2228", s.codes));
        ASSERT_NE(header, nullptr) << s.name;
        Record record;
        CString fmx = L"old";
        CString codes;
        EXPECT_EQ(record.ParsingToothCodeByImageComment(header.get(), fmx, codes), s.result) << s.name;
        EXPECT_EQ(codes, s.toothCodes) << s.name;
        EXPECT_EQ(fmx, s.fmxType) << s.name;
    }

    // A bite-wing slide marks its slot of the series.
    auto slide = Make(folder / "slide", [] {
        std::vector<std::string> lines = CodeItems("0008,2228", {"T-5100D"});
        lines.push_back("(0015,0010) LO [DENTAL]");
        lines.push_back("(0015,1011) LO [15]");
        return lines;
    }());
    Record slideRecord;
    slideRecord.SetSeries(&series);
    CString fmx;
    CString codes;
    EXPECT_EQ(slideRecord.ParsingToothCodeByImageComment(slide.get(), fmx, codes), 0);
    EXPECT_EQ(slideRecord.Attributes().GetSliceNo(), L"15");
    EXPECT_EQ(series.State().IsBiteWingSlotMarked(2), 1);
    EXPECT_EQ(series.State().GetBiteWingSlotCount(), 1);
    slideRecord.ParsingToothCodeByImageComment(slide.get(), fmx, codes);
    EXPECT_EQ(series.State().GetBiteWingSlotCount(), 1);

    // The slide-number form: the private text, else the bite-wing region or the structures.
    CString slideCodes;
    EXPECT_EQ(slideRecord.Readers().ParsingToothCodeBySlideNumber(slide.get(), L"FMX18", slideCodes), 0);
    EXPECT_EQ(slideCodes, L"");
    auto biteWing =
        Make(folder / "bitewing",
             {"(0020,0062) CS [L]", "(0008,2218) SQ (Sequence)", "(fffe,e000) na (Item)", "(0008,0100) SH [T-D1217]",
              "(0008,2220) SQ (Sequence)", "(fffe,e000) na (Item)", "(0008,0100) SH [T-5100C]",
              "(fffe,e00d) na (ItemDelimitationItem)", "(fffe,e0dd) na (SequenceDelimitationItem)",
              "(fffe,e00d) na (ItemDelimitationItem)", "(fffe,e0dd) na (SequenceDelimitationItem)"});
    ASSERT_NE(biteWing, nullptr);
    CString biteCodes;
    EXPECT_EQ(slideRecord.Readers().ParsingToothCodeBySlideNumber(biteWing.get(), L"FMX18", biteCodes), 2);
    EXPECT_EQ(biteCodes, L"97:");
    EXPECT_EQ(series.Get3BiteWing(), 1);
    auto structure = Make(folder / "structure", CodeItems("0008,2228", {"T-54290"}));
    CString structureCodes;
    EXPECT_EQ(slideRecord.Readers().ParsingToothCodeBySlideNumber(structure.get(), L"FMX18", structureCodes), 2);
    EXPECT_EQ(structureCodes, L"21:");

    // The header refresh reads the template from the two private attributes.
    const struct {
        const char* slideText;
        const wchar_t* comment;
        int threeBiteWing;
    } templates[] = {{"12", L"12:", 0}, {"93", L"93:", 1}};
    for (const auto& t : templates) {
        CVDataSeriesInfo dental;
        auto header = Make(folder / (std::string("template_") + t.slideText),
                           {"(0008,0060) CS [IO]", "(0018,0015) CS [FMX18]", "(0015,0010) LO [DENTAL]",
                            "(0015,1010) LO [FMX18]", std::string("(0015,1011) LO [") + t.slideText + "]"});
        ASSERT_NE(header, nullptr);
        Record record;
        record.SetSeries(&dental);
        EXPECT_EQ(record.ParseDICOMDIRInfo(header.get()), 2);
        EXPECT_EQ(record.Attributes().GetFMXType(), L"FMX18");
        EXPECT_EQ(record.Attributes().GetImageComment(), t.comment);
        EXPECT_EQ(dental.Get3BiteWing(), t.threeBiteWing);
        EXPECT_EQ(dental.IsFMXType(), t.threeBiteWing);
    }
}

} // namespace instancemammotest
