// Searches and listings of the DICOMDIR component as one table: each request is answered
// from a medium written by dcmmkdir and its answer is read back with xmllint.
#include "MediumFixture.h"

#include <utility>

using namespace marnoctest;

namespace {

// A macro and not a constant, because the compiler joins only adjacent string literals: UID ".1.1"
// becomes "1.2.826.0.1.3680043.9.7001.1.1" inside a request or an expected value. It is undefined
// right after the table so that so short a name reaches no later code.
#define UID "1.2.826.0.1.3680043.9.7001"

// One row of the table. The members are plain pointers and own nothing, so a row must be filled
// from string literals or other text that lives until the tests end.
struct SearchCase {
    // Becomes the last part of the gtest name, so it must be unique among the rows and hold
    // nothing but letters, digits and underscores.
    const char* name;
    // The medium to ask, by the name that Folder() takes. In "medium" the two patients have the
    // ids pat001 and PAT002. In "twins" one id, PAT001, finds the records of both, which is how
    // the rows tell an answer from the first record from an answer from every record.
    const char* folder;
    // The complete request document, handed to Ask() as it stands. The case of object, type and
    // action varies between rows on purpose, as in 'PATIENT' and 'patient', since the answer must
    // not depend on it.
    const char* request;
    // XPath 1.0 expressions over the answer and the text xmllint gives for each.
    std::vector<std::pair<const char*, const char*>> expected;
};

// The table sits in a function so that it is built at the first call, whatever the order in which
// the statics of the program are set up. The reference stays good for the rest of the run.
const std::vector<SearchCase>& Cases()
{
    // The counts hang together, so a change to the medium touches several rows. The first patient
    // has one study with 3 series and 7 instances, the second one study with 1 series and 2
    // instances, which gives the 4 series and 9 instances of the event_count row and the 9 files
    // of the "twins" file listing. Expected values are text, so a count is written "2", and XPath
    // positions start at 1. A row that expects nothing also checks the status where it can,
    // because an empty answer may mean SUCCESS or CANCEL.
    static const std::vector<SearchCase> cases = {
        {"NameConditionIsUpperCasedAndASubstring", "medium",
         "<worklist><request object='PATIENT'><condition><patient_name>jAnE</patient_name></condition>"
         "<patient_name/><patient_id/></request></worklist>",
         {{"count(//patient)", "1"}, {"string(//patient/patient_id)", "PAT002"}}},
        {"LowerCaseIdConditionFindsEveryContainingId", "medium",
         "<worklist><request object='patient'><condition><patient_id>pat0</patient_id></condition>"
         "<patient_id/></request></worklist>",
         {{"count(//patient)", "2"}}},
        {"UpperCaseIdConditionFindsALowerCaseStoredId", "medium",
         "<worklist><request object='PATIENT'><condition><patient_id>PAT001</patient_id></condition>"
         "<patient_id/></request></worklist>",
         {{"count(//patient)", "1"}, {"string(//patient/patient_id)", "pat001"}}},
        {"UnselectedPatientFieldsAreWrittenEmpty", "medium",
         "<worklist><request object='PATIENT'><patient_id/></request></worklist>",
         {{"count(//patient/patient_name)", "2"}, {"string(//patient[1]/patient_name)", ""},
          {"string(//patient[1]/patient_id)", "pat001"}, {"count(//patient[1]/study/series/instance)", "7"}}},
        {"StudyWithUidsAnswersThoseStudiesFlatWithTheDateAlone", "medium",
         "<worklist><request object='STUDY' type='ALL'><condition><patient_id>Pat001</patient_id>"
         "<study_instance_uid>" UID ".1.1</study_instance_uid><study_instance_uid>" UID ".1.2</study_instance_uid>"
         "</condition></request></worklist>",
         {{"count(/worklist/response/study)", "1"}, {"string(//study/study_instance_uid)", UID ".1.1"},
          {"string(//study/study_dttm)", "20240301"}, {"string(//study/step)", "1"},
          {"string(//study/step/@rid)", "IDI_STS2_1|IDI_STS2_2"}, {"count(//study/*)", "6"},
          {"count(//study/@*)", "0"}, {"string(/worklist/response/@status)", "SUCCESS"}}},
        {"StudyWithoutUidsAnswersNothing", "medium",
         "<worklist><request object='STUDY' type='ALL'><condition><patient_id>PAT001</patient_id></condition>"
         "</request></worklist>",
         {{"count(/worklist/response/*)", "0"}, {"string(/worklist/response/@status)", "SUCCESS"}}},
        {"SeriesOfAStudyWithTheSelectedFieldsOnly", "medium",
         "<worklist><request object='SERIES'><condition><study_instance_uid>" UID ".1.1</study_instance_uid>"
         "</condition><modality/></request></worklist>",
         {{"count(/worklist/response/series)", "3"}, {"string(/worklist/response/series[2]/modality)", "CT"},
          {"count(/worklist/response/series/series_no)", "0"}, {"count(/worklist/response/series/step)", "3"}}},
        {"InstanceSearchListsImagesWithTheirFiles", "medium",
         "<worklist><request object='INSTANCE'><condition><series_instance_uid>" UID ".2.1.2</series_instance_uid>"
         "</condition><sop_instance_uid/></request></worklist>",
         {{"count(/worklist/response/instance)", "3"},
          {"string(/worklist/response/instance[3]/sop_instance_uid)", UID ".3.1.2.3"},
          {"count(//instance/image_no)", "0"}, {"string(//instance[1]/source_type)", "LOCAL_FOLDER"},
          {"substring-after(//instance[1]/file_location, '/medium/')", "DICOM/P1/S2/I1"}}},
        {"InstanceSearchPassesOverPresentationStates", "medium",
         "<worklist><request object='INSTANCE' type='ALL'><condition><series_instance_uid>"
         "1.2.276.0.7230010.3.1.3.8323328.16380.1797477778.293412</series_instance_uid></condition>"
         "</request></worklist>",
         {{"count(/worklist/response/instance)", "0"}}},
        {"ObjectOfNoLevelAnswersNothing", "medium", "<worklist><request object='REPORT'/></worklist>",
         {{"count(/worklist/response/*)", "0"}, {"string(/worklist/response/@status)", "SUCCESS"}}},
        {"NewSearchFalseCancels", "medium",
         "<worklist><request object='PATIENT'><new_search>false</new_search></request></worklist>",
         {{"count(/worklist/response/*)", "0"}, {"string(/worklist/response/@status)", "CANCEL"}}},
        {"FetchCountOneAnswersTheFirstPatient", "medium",
         "<worklist><request object='PATIENT'><fetch_count>1</fetch_count><patient_id/></request></worklist>",
         {{"count(//patient)", "1"}, {"string(//patient/patient_id)", "pat001"}}},
        {"FetchCountOfLettersCountsAsZero", "medium",
         "<worklist><request object='PATIENT'><fetch_count>many</fetch_count></request></worklist>",
         {{"count(//patient)", "1"}}},
        {"EventCountKeepsEveryRecordInTheAnswer", "medium",
         "<worklist><request object='PATIENT'><event_count>3</event_count><patient_id/></request></worklist>",
         {{"count(//patient)", "2"}, {"count(//instance)", "9"}, {"count(//series)", "4"},
          {"string(/worklist/response/@status)", "SUCCESS"}}},
        {"StudyListingAnswersTheFirstRecordOfAPatientId", "twins",
         "<worklist><request object='VIEWER'><patient><patient_id>PAT001</patient_id>"
         "<study_instance_uid>" UID ".1.1</study_instance_uid><study_instance_uid>" UID ".1.2</study_instance_uid>"
         "</patient></request></worklist>",
         {{"count(/worklist/response/study)", "1"}, {"string(//study/study_instance_uid)", UID ".1.1"},
          {"string(//study/@component_id)", "4"}, {"string(//study/patient_name)", "DOE^JOHN"},
          {"count(//study/series)", "3"}, {"count(//study/series/instance)", "7"},
          // The series records carry neither date nor time: the blank between them stays.
          {"string-length(//study/series[2]/series_dttm)", "1"}, {"count(//step)", "0"}}},
        {"StudyListingWithoutStudiesAnswersNone", "medium",
         "<worklist><request object='VIEWER'><patient><patient_id>pat001</patient_id></patient></request></worklist>",
         {{"count(/worklist/response/*)", "0"}, {"string(/worklist/response/@status)", "SUCCESS"}}},
        {"StudyListingNarrowedToASeriesAndAnInstance", "medium",
         "<worklist><request object='viewer'><patient><patient_id>pat001</patient_id><study>"
         "<study_instance_uid>" UID ".1.1</study_instance_uid><series><series_instance_uid>" UID ".2.1.1"
         "</series_instance_uid><instance><sop_instance_uid>" UID ".3.1.1.2</sop_instance_uid></instance>"
         "</series></study></patient></request></worklist>",
         {{"count(//series)", "1"}, {"count(//instance)", "1"},
          {"string(//instance/sop_instance_uid)", UID ".3.1.1.2"}, {"string(//instance/image_no)", "2"}}},
        {"FileListingAnswersEveryRecordOfAPatientId", "twins",
         "<worklist><request object='VIEWER' action='file_info'><patient><patient_id>PAT001</patient_id>"
         "</patient></request></worklist>",
         {{"count(/worklist/response/instance)", "9"}, {"string(/worklist/response/instance[1]/@component)", "DICOMDIR"},
          {"count(/worklist/response/instance[1]/*)", "5"}}},
        {"FileListingOfOneStudy", "medium",
         "<worklist><request object='VIEWER' action='FILE_INFO'><patient><patient_id>PAT002</patient_id><study>"
         "<study_instance_uid>" UID ".1.2</study_instance_uid></study></patient></request></worklist>",
         {{"count(/worklist/response/instance)", "2"},
          {"substring-after(/worklist/response/instance[2]/file_location, '/medium/')", "DICOM/P2/S1/I2"}}},
    };
    return cases;
}

#undef UID

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SearchCase.
// Without it a failing row would be shown as the raw bytes of the struct, pointers included, which
// say nothing to a reader and can differ from run to run.
void PrintTo(const SearchCase& search, std::ostream* out)
{
    *out << search.name;
}

} // namespace

// WithParamInterface adds GetParam() to a fixture that is already a gtest test. TestWithParam
// would bring in a second Test base class.
class SearchTableTest : public MediumTest, public ::testing::WithParamInterface<SearchCase> {};

// Runs once for each row, as a test of its own with its own fixture object, so a failing row does
// not keep the others from running.
TEST_P(SearchTableTest, AnswerReadsAsExpected)
{
    const SearchCase& search = GetParam();
    // The request is sent once and its answer shared by the row's expressions, so they describe
    // one and the same document.
    IXMLDOMDocumentPtr answer = Ask(Folder(search.folder), search.request);
    // EXPECT and not ASSERT: one run then shows each wrong value of the row. The message carries
    // the whole answer, as a wrong count alone does not tell which element is missing or extra.
    for (const auto& [xpath, value] : search.expected)
        EXPECT_EQ(XPathValue(answer, xpath), value) << xpath << "\n" << Utf8(answer->Getxml());
}

// The lambda replaces gtest's running index with the row's name, giving for example
// Requests/SearchTableTest.AnswerReadsAsExpected/NewSearchFalseCancels. A filter by name therefore
// keeps working when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Requests, SearchTableTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });
