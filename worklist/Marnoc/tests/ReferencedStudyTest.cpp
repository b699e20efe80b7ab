// Study records without Study Instance UID: the answer takes the UID from the file that the
// record's Referenced File ID names, and only from a file inside the medium.
#include "MediumFixture.h"

#include "Marnoc/WLGlobalObject.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"

#include <filesystem>

using namespace marnoctest;

namespace {

void SetFileId(CDcmDirRecord& record, std::initializer_list<const wchar_t*> parts)
{
    bool first = true;
    for (const wchar_t* part : parts) {
        if (first)
            record.SetValue(0x00041500, part);
        else
            record.SetNextValue(0x00041500, part);
        first = false;
    }
}

} // namespace

class ReferencedStudyTest : public MediumTest {
protected:
    // A copy of the medium with a patient whose two studies lack their UIDs: one names a
    // CT image of the medium, the other a copy of it outside. The first study's series holds
    // an image, a private and a waveform record.
    static std::string MakeMedium()
    {
        const std::string folder = Folder("nouid");
        std::filesystem::remove_all(folder);
        std::filesystem::copy(Folder("medium"), folder, std::filesystem::copy_options::recursive);
        CDcmDir dir;
        CDcmApp& app = *static_cast<CDcmApp*>(GetWLGlobalObject(1000));
        EXPECT_EQ(dir.Open(CString((folder + "/DICOMDIR").c_str())), DCM_SUCCESS);
        EXPECT_EQ(dir.ReadFile(app), DCM_SUCCESS);
        CDcmDirRecord root, patient, inside, outside;
        char* type = nullptr;
        int last = 0;
        EXPECT_EQ(dir.GetRootRecord(&root, &type, &last), DCM_SUCCESS);
        EXPECT_EQ(dir.AddNextRecord(&root, L"PATIENT", &patient), DCM_SUCCESS);
        patient.SetValue(0x00100010, L"NO^UID");
        patient.SetValue(0x00100020, L"P9");
        EXPECT_EQ(dir.AddSubRecord(&patient, L"STUDY", &inside), DCM_SUCCESS);
        inside.SetValue(0x00080020, L"20240501");
        SetFileId(inside, {L"DICOM", L"P1", L"S1", L"I2"});
        CDcmDirRecord series, record;
        EXPECT_EQ(dir.AddSubRecord(&inside, L"SERIES", &series), DCM_SUCCESS);
        series.SetValue(0x0020000E, L"1.2.826.0.1.3680043.9.7001.2.9.1");
        series.SetValue(0x00080060, L"OT");
        const wchar_t* const types[] = {L"IMAGE", L"PRIVATE", L"WAVEFORM"};
        for (int i = 0; i < 3; ++i) {
            if (i == 0)
                EXPECT_EQ(dir.AddSubRecord(&series, types[i], &record), DCM_SUCCESS);
            else
                EXPECT_EQ(dir.AddNextRecord(&record, types[i], &record), DCM_SUCCESS);
            record.SetValue(0x00041511, CString(L"1.2.826.0.1.3680043.9.7001.3.9.") + CString(L"123"[i]));
            SetFileId(record, {L"DICOM", L"P1", L"S1", L"I3"});
        }
        EXPECT_EQ(dir.AddNextRecord(&inside, L"STUDY", &outside), DCM_SUCCESS);
        outside.SetValue(0x00080020, L"20240502");
        SetFileId(outside, {L"..", L"OUT", L"IMAGE01"});
        EXPECT_EQ(dir.WriteFile(app), DCM_SUCCESS);
        return folder;
    }
};

TEST_F(ReferencedStudyTest, StudyUidComesFromTheReferencedFileInsideTheMedium)
{
    const std::string folder = MakeMedium();
    IXMLDOMDocumentPtr answer = Ask(folder, "<worklist><request object='PATIENT'><condition><patient_id>P9</patient_id>"
                                            "</condition><patient_id/></request></worklist>");
    EXPECT_EQ(XPathValue(answer, "count(//patient)"), "1");
    EXPECT_EQ(XPath(answer, "//patient/study/study_instance_uid"),
              (std::vector<std::string>{"1.2.826.0.1.3680043.9.7001.1.1", ""}));

    // The same UID serves a STUDY search and a viewer listing.
    IXMLDOMDocumentPtr studies = Ask(folder, "<worklist><request object='STUDY'><condition><patient_id>P9</patient_id>"
                                             "<study_instance_uid>1.2.826.0.1.3680043.9.7001.1.1</study_instance_uid>"
                                             "</condition><study_dttm/></request></worklist>");
    EXPECT_EQ(XPath(studies, "/worklist/response/study/study_dttm"), std::vector<std::string>{"20240501"});
    IXMLDOMDocumentPtr listing =
        Ask(folder, "<worklist><request object='VIEWER'><patient><patient_id>p9</patient_id><study_instance_uid>"
                    "1.2.826.0.1.3680043.9.7001.1.1</study_instance_uid></patient></request></worklist>");
    EXPECT_EQ(XPathValue(listing, "count(/worklist/response/study)"), "1");
}

TEST_F(ReferencedStudyTest, RecordTypesBelowASeries)
{
    const std::string folder = MakeMedium();
    // The study list's tree lists images, the other listed kinds and waveforms, which the
    // studies it opens hand on to the viewer; the flat instance search images alone.
    IXMLDOMDocumentPtr patients = Ask(folder, "<worklist><request object='PATIENT'><condition><patient_id>P9"
                                              "</patient_id></condition></request></worklist>");
    EXPECT_EQ(XPath(patients, "//instance/sop_instance_uid"),
              (std::vector<std::string>{"1.2.826.0.1.3680043.9.7001.3.9.1", "1.2.826.0.1.3680043.9.7001.3.9.2",
                                        "1.2.826.0.1.3680043.9.7001.3.9.3"}));
    IXMLDOMDocumentPtr instances = Ask(folder, "<worklist><request object='INSTANCE' type='ALL'><condition>"
                                               "<series_instance_uid>1.2.826.0.1.3680043.9.7001.2.9.1"
                                               "</series_instance_uid></condition></request></worklist>");
    EXPECT_EQ(XPathValue(instances, "count(/worklist/response/instance)"), "2");
    EXPECT_EQ(XPathValue(instances, "substring-after(/worklist/response/instance[2]/file_location, '/nouid/')"),
              "DICOM/P1/S1/I3");
    // Listings give every record below a series.
    IXMLDOMDocumentPtr files = Ask(folder, "<worklist><request object='VIEWER' action='FILE_INFO'><patient>"
                                           "<patient_id>P9</patient_id></patient></request></worklist>");
    EXPECT_EQ(XPathValue(files, "count(/worklist/response/instance)"), "3");
}
