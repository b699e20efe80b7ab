// Building and sorting a folded data unit of 5,000 instances by position and by image number,
// beside std::sort of a plain array of the same keys, in one run; prints the ratios.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include "common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Multiplying by 3571 modulo this count visits each image number once, because the two share no
// factor. A new count has to keep that property, or numbers will repeat.
constexpr int kInstances = 5000;

// One series of 5,000 single-frame instances in shuffled number order, on two main axes.
class Study {
public:
    // Creates the series from an XML text and then completes each frame by hand, since the XML
    // carries neither orientation nor position. Image numbers are shuffled but unique: instances
    // 0, 1 and 2 get 1, 3572 and 2143.
    Study()
    {
        std::wstring xml = L"<series><series_instance_uid>5.5</series_instance_uid><modality>CT</modality>";
        for (int i = 0; i < kInstances; ++i) {
            xml += L"<instance><sop_instance_uid>5.5." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring((i * 3571) % kInstances + 1) + L"</image_no><frame_info>1</frame_info></instance>";
        }
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(CString(xml.c_str()));
        m_study = std::make_unique<CVDataStudyInfo>();
        m_study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        CVDataSeriesInfo* series = m_study->GetSeriesInfo(0);
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataFrameInfo* frame = series->GetInstanceInfo(i)->GetFrameInfo(0);
            // Even instances lie in the x-y plane and odd ones in the y-z plane, which gives the
            // sort two groups. The main axis is calculated after the orientation it depends on has
            // been filled in.
            frame->FillImageOrientation(i % 2 == 0 ? L"1\\0\\0\\0\\1\\0" : L"0\\1\\0\\0\\0\\-1");
            frame->CalcMainAxis();
            // 10007 is prime and larger than the instance count, so every frame gets its own z:
            // instance 1 lies at 3953.5 and instance 2 at 2903.5. The largest product, about 39.5
            // million, still fits an int.
            frame->Set3DPosition(CVPoint3D<double>(0.0, 0.0, ((i * 7907) % 10007) * 0.5));
        }
    }
    // The pointer is lent out; the study stays owned by this object.
    CVDataStudyInfo* study() const { return m_study.get(); }

private:
    std::unique_ptr<CVDataStudyInfo> m_study;
};

// One study serves all four benchmarks. It is built on the first call and kept to the end of the
// process, so the pointers taken from it stay valid.
const Study& study()
{
    static Study built;
    return built;
}

void BM_DataUnit_Position(benchmark::State& state)
{
    for (auto _ : state) {
        // A new unit is built in each pass, so construction, sorting and destruction are all
        // timed. L"5.5" is the series UID from the XML, and the fifth argument, 3 here and 1 in
        // the image number benchmark, is what selects the order.
        CVDataUnit unit(study().study(), CString(L"5.5"), CString(), 1, 3, -1);
        benchmark::DoNotOptimize(unit.GetFrameInfo(0u));
    }
}

void BM_DataUnit_ImageNumber(benchmark::State& state)
{
    for (auto _ : state) {
        CVDataUnit unit(study().study(), CString(L"5.5"), CString(), 1, 1, -1);
        benchmark::DoNotOptimize(unit.GetFrameInfo(0u));
    }
}

// The same keys as plain values in an array of pointers, sorted by std::sort.
struct Keys {
    // The fields stand in the order in which the comparison below uses them.
    int axis;
    double location;
    double component;
    int number;
};

void BM_PlainSort_Position(benchmark::State& state)
{
    // The keys are collected before the loop, so reading them out of the study is not charged to
    // the peer.
    std::vector<Keys> keys;
    CVDataSeriesInfo* series = study().study()->GetSeriesInfo(0);
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        const CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        keys.push_back({frame->GetMainAxis(), instance->Attributes().GetSliceLocation(), frame->Get3DPosition().z,
                        instance->GetInstanceNo()});
    }
    for (auto _ : state) {
        // The row of pointers is refilled in shuffled order for each pass; sorting the same row
        // again would time input that is already sorted. The loop takes references, because the
        // addresses must be those of the elements in keys and not of a copy.
        std::vector<const Keys*> rows;
        for (const Keys& k : keys)
            rows.push_back(&k);
        std::sort(rows.begin(), rows.end(), [](const Keys* a, const Keys* b) {
            // std::tie compares from left to right, and a later field matters only when all
            // earlier ones are equal. As every frame has its own z, the comparison of two
            // different instances never gets as far as the number.
            return std::tie(a->axis, a->location, a->component, a->number) <
                   std::tie(b->axis, b->location, b->component, b->number);
        });
        benchmark::DoNotOptimize(rows.front());
    }
}

void BM_PlainSort_ImageNumber(benchmark::State& state)
{
    // Image numbers are unique here, so there are no ties and it does not matter that std::sort is
    // not stable.
    std::vector<int> keys;
    CVDataSeriesInfo* series = study().study()->GetSeriesInfo(0);
    for (int i = 0; i < series->GetInstanceCount(); ++i)
        keys.push_back(series->GetInstanceInfo(i)->GetInstanceNo());
    for (auto _ : state) {
        std::vector<const int*> rows;
        for (const int& k : keys)
            rows.push_back(&k);
        std::sort(rows.begin(), rows.end(), [](const int* a, const int* b) { return *a < *b; });
        benchmark::DoNotOptimize(rows.front());
    }
}

// The names carry no suffix, since no real-time or argument option is set; main passes these same
// names to printRatio.
BENCHMARK(BM_DataUnit_Position)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSort_Position)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataUnit_ImageNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSort_ImageNumber)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the study before any benchmark runs. Otherwise the first one to call study() would do
    // so inside its timed loop.
    study();
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("data unit of 5,000 instances by position", "Corbant / std::sort", "BM_DataUnit_Position",
                        "BM_PlainSort_Position", "aim: within 2");
    reporter.printRatio("data unit of 5,000 instances by image number", "Corbant / std::sort",
                        "BM_DataUnit_ImageNumber", "BM_PlainSort_ImageNumber", "aim: within 2");
    benchmark::Shutdown();
    return 0;
}
