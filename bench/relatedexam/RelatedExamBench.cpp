// A related exam of 3,000 instances opened by request: the study list's answer read and its
// study, series and instance records built, against xmllint counting the instances of the same
// answer document in the same run.
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "xml/MsXml.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

const int kSeries = benchkit::SmokeOr(3, 30);
constexpr int kPerSeries = 100;

std::map<int, void*>& Objects(bool global)
{
    static std::map<int, void*> globals;
    static std::map<int, void*> viewers;
    return global ? globals : viewers;
}

void* Lookup(std::map<int, void*>& objects, int id)
{
    const auto found = objects.find(id);
    return found != objects.end() ? found->second : nullptr;
}

std::string Series(const std::string& study, int number)
{
    const std::string uid = study + "." + std::to_string(number);
    std::string text = "<series><series_instance_uid>" + uid + "</series_instance_uid><modality>CT</modality>"
                       "<series_no>" + std::to_string(number) + "</series_no>";
    for (int i = 1; i <= kPerSeries; ++i)
        text += "<instance><sop_instance_uid>" + uid + "." + std::to_string(i) + "</sop_instance_uid><instance_no>" +
                std::to_string(i) + "</instance_no><frame_info>1</frame_info><file_location>S" +
                std::to_string(number) + "/I" + std::to_string(i) + "</file_location></instance>";
    return text + "</series>";
}

std::string Study(const std::string& uid, const std::string& key, int series)
{
    std::string text = "<study><patient_id>P1</patient_id><study_instance_uid>" + uid +
                       "</study_instance_uid><study_key>" + key + "</study_key><study_dttm>2024-04-01</study_dttm>";
    for (int s = 1; s <= series; ++s)
        text += Series(uid, s);
    return text + "</study>";
}

std::string Response(const std::string& studies) { return "<response status=\"SUCCESS\">" + studies + "</response>"; }

// The study list: answers every related-exam request with the prior of 3,000 instances.
class AnsweringStudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id != 1509)
            return -1;
        static_cast<_WORKLIST_MSG*>(data)->answer->loadXML(CString(answer.c_str()));
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return -1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::string answer;
};

// The capture sets an opened study registers with.
class Captures : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    int SelectCaptureSet(CString) override { return 1; }
    void* AddCaptureSet(CString, int) override { return this; }
};

struct Fixture {
    benchkit::ScratchFolder folder{"pelidor_bench_related_"};
    std::string answerFile;
    AnsweringStudyList studyList;
    Captures captures;

    Fixture()
    {
        MakeUiThread();
        SetGlobalObjectInterface([](int id) { return Lookup(Objects(true), id); });
        SetViewerObjectInterface([](int id) { return Lookup(Objects(false), id); });
        Objects(true)[corbant::kGlobalStudyListModule] = static_cast<IXCommonModule*>(&studyList);
        Objects(true)[corbant::kGlobalCaptureManager] = static_cast<IXCaptureManager*>(&captures);
        studyList.answer = "<worklist>" + Response(Study("1.2", "K2", kSeries)) + Response(Study("1.1", "K1", 0)) +
                           "</worklist>";
        answerFile = (folder.path() / "answer.xml").string();
        std::ofstream(answerFile) << studyList.answer;
    }
    static Fixture& Shared()
    {
        static Fixture fixture;
        return fixture;
    }
};

// The objects of one opening: the current study with the prior listed as its related exam.
struct Opening {
    CVDataManager data;
    CVDataManipulator manipulator;
    CVLayoutManager layout;

    Opening()
    {
        Objects(false)[corbant::kViewerDataManager] = &data;
        Objects(false)[corbant::kViewerDataManipulator] = &manipulator;
        Objects(false)[corbant::kViewerLayoutManager] = &layout;
        manipulator.SetLoadingMode(2);
        _WORKLIST_MSG record;
        record.answer = CreateEmptyXMLDocument(FALSE);
        const std::string current = "<worklist>" + Response(Study("1.1", "K1", 1).insert(6, " mode=\"0\"")) +
                                    Response(Study("1.2", "K2", 0)) + "</worklist>";
        record.answer->loadXML(CString(current.c_str()));
        data.AddExam(&record, nullptr, 1);
    }
    ~Opening()
    {
        data.ReleaseAll();
        Objects(false).clear();
    }
};

int InstancesOf(const CVDataStudyInfo* study)
{
    int count = 0;
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s)
        count += study->GetSeriesInfo(s)->GetInstanceCount();
    return count;
}

void BM_RelatedExam3000_Records(benchmark::State& state)
{
    Fixture::Shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto opening = std::make_unique<Opening>();
        state.ResumeTiming();
        const int result = opening->data.RequestOpenRelatedExam(0, 0, CString(), 0, nullptr);
        state.PauseTiming();
        const int built = InstancesOf(opening->data.FindLoaded(L"1.2"));
        opening.reset();
        if (result != 2 || built != kSeries * kPerSeries) {
            state.SkipWithError(("the prior's records were not built: " + std::to_string(result) + ", " +
                                 std::to_string(built) + " instances")
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
}

void BM_RelatedExam3000_Xmllint(benchmark::State& state)
{
    const std::string command = "xmllint --xpath 'count(//instance)' '" + Fixture::Shared().answerFile + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed");
}

BENCHMARK(BM_RelatedExam3000_Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatedExam3000_Xmllint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("related exam of 3,000 instances", "records / xmllint count", "BM_RelatedExam3000_Records",
                        "BM_RelatedExam3000_Xmllint", "aim: within 3");
    benchmark::Shutdown();
    return 0;
}
