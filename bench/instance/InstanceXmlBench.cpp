// The instance records of a 2,000-instance answer (parsed into the DOM, one record per
// element with its packed texts decoded) against a plain pugixml parse that walks the same
// elements' texts, in one run; prints the ratio, and the ratio of their medians timed in turn,
// also against the walk that keeps each text as a wide string of its own.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "xml/MsXml.h"

#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstances = 2000;

const std::string& Answer()
{
    static const std::string text = [] {
        std::string xml = "<series>";
        for (int n = 0; n < kInstances; ++n) {
            const std::string number = std::to_string(n + 1);
            xml += "<instance><instance_key>" + number + "</instance_key><sop_instance_uid>1.2.826.0.1.3680043.10.1437.7." +
                   number + "</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.4</sop_class_uid><image_no>" +
                   number + "</image_no><file_location>2024/01/02/" + number +
                   ".dcm|V1|V2</file_location><type>ORIGINAL\\PRIMARY\\AXIAL</type><complete_stat>C</complete_stat>"
                   "<annotation_lob></annotation_lob>"
                   "<image_info>1|256|256|1|16|12|2|0|0|0.9\\0.9|1.2.840.10008.1.2.1@1.2.840.10008.1.2.4.70|F||t|e|" +
                   number + "|0|0</image_info>"
                   "<image_info_ex>SE:SK:500:0:N:90:FS:2D:63.9:5.5:8:100:75:60:HEAD:BODY:0|256|192|0:ROW::-12.5:seq:"
                   ":1:comment:10:20:2</image_info_ex><image_info2>::::::::::::::::12.5:::L:FOR PRESENTATION</image_info2>"
                   "<frame_info/></instance>";
        }
        return xml + "</series>";
    }();
    return text;
}

size_t PugixmlWalk()
{
    pugi::xml_document document;
    if (!document.load_buffer(Answer().data(), Answer().size()))
        return 0;
    size_t characters = 0;
    for (const pugi::xml_node instance : document.child("series").children("instance"))
        for (const pugi::xml_node child : instance.children())
            characters += std::char_traits<char>::length(child.child_value());
    return characters;
}

// The least a record of wide strings must do: the same walk with each element's texts widened
// into strings of its own, kept per instance and then freed (ASCII widened in place of UTF-8
// decoding, so a lower bound). How many texts were kept.
size_t PugixmlWideWalk()
{
    pugi::xml_document document;
    if (!document.load_buffer(Answer().data(), Answer().size()))
        return 0;
    std::vector<std::vector<std::wstring>> records;
    records.reserve(kInstances);
    size_t texts = 0;
    for (const pugi::xml_node instance : document.child("series").children("instance")) {
        std::vector<std::wstring>& fields = records.emplace_back();
        for (const pugi::xml_node child : instance.children()) {
            const char* text = child.child_value();
            fields.emplace_back(text, text + std::char_traits<char>::length(text));
        }
        texts += fields.size();
    }
    benchmark::DoNotOptimize(records.data());
    return texts;
}

// The records of the answer, built and then freed; how many were built.
size_t BuildRecords(const CString& text, CVDataSeriesInfo& series)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (document->loadXML(text) != VARIANT_TRUE)
        return 0;
    const IXMLDOMNodeListPtr instances = SelectNodes(document->GetdocumentElement(), L"instance");
    std::vector<std::unique_ptr<CVDataInstanceInfo>> records;
    records.reserve(kInstances);
    for (long i = 0; i < instances->Getlength(); ++i)
        records.push_back(std::make_unique<CVDataInstanceInfo>(static_cast<int>(i), instances->Getitem(i), &series, 2));
    benchmark::DoNotOptimize(records.back().get());
    return records.size();
}

const CString& WideAnswer()
{
    static const CString text(std::wstring(Answer().begin(), Answer().end()).c_str());
    return text;
}

void BM_Instances2000_Pugixml(benchmark::State& state)
{
    for (auto _ : state) {
        const size_t characters = PugixmlWalk();
        if (characters == 0)
            state.SkipWithError("pugixml refused the answer");
        benchmark::DoNotOptimize(characters);
    }
}

void BM_Instances2000_Corbant(benchmark::State& state)
{
    CVDataSeriesInfo series;
    for (auto _ : state) {
        if (BuildRecords(WideAnswer(), series) != kInstances)
            state.SkipWithError("instances were lost");
    }
}

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Both in turn in each iteration, so that a loaded machine slows both alike: the figure is
// the ratio of their medians.
void BM_Instances2000_InTurns(benchmark::State& state)
{
    CVDataSeriesInfo series;
    std::vector<double> ours;
    std::vector<double> peer;
    std::vector<double> widePeer;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PugixmlWalk());
        peer.push_back(MsSince(start));
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PugixmlWideWalk());
        widePeer.push_back(MsSince(start));
        start = std::chrono::steady_clock::now();
        if (BuildRecords(WideAnswer(), series) != kInstances)
            state.SkipWithError("instances were lost");
        ours.push_back(MsSince(start));
        state.SetIterationTime(ours.back() / 1000.0);
    }
    state.counters["median_ms"] = benchkit::Median(ours);
    state.counters["pugixml_ms"] = benchkit::Median(peer);
    state.counters["ours_over_pugixml"] = benchkit::Median(ours) / benchkit::Median(peer);
    state.counters["pugixml_wide_ms"] = benchkit::Median(widePeer);
    state.counters["ours_over_pugixml_wide"] = benchkit::Median(ours) / benchkit::Median(widePeer);
}

BENCHMARK(BM_Instances2000_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instances2000_Corbant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instances2000_InTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchkit::SmokeOr(3, 41));

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("records of a 2,000-instance answer", "Corbant / pugixml walk", "BM_Instances2000_Corbant",
                        "BM_Instances2000_Pugixml", "aim: within 1.2");
    benchmark::Shutdown();
    return 0;
}
