// A 4,000-frame enhanced MR (2 stacks x 20 temporal positions x 100 slices, frames stored
// shuffled) read into a study from the archive's series element and sorted by its default
// dimension order, against pydicom reading the file's Dimension Index Values and numpy's
// lexsort of them, in one run.
#include "api/study/VDataStudyInfo.h"
#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// 2 stacks x 20 temporal positions x 100 slices = 4,000, the same three counts the constructor
// passes to the script. Change both together, or the count check makes the benchmark skip.
constexpr int kFrames = 4000;
// Written into the series element as the organisation and later passed to the sort, so both sides
// name the same dimension organisation.
const char* const kOrganisation = "1.2.826.0.1.3680043.10.1437.65.4.9";

// The file made once by the tests' own script, its values as dcmdump prints them, and the
// series element the archive would send for it.
class EnhancedMR {
public:
    // Each step needs the one before: the script writes the file, dcmdump reads it, and the XML is
    // built from the dump. If the script fails, the constructor returns early, m_frames stays 0
    // and the study benchmark skips itself.
    EnhancedMR() : m_folder("pelidor_bench_dimension_")
    {
        m_file = (m_folder.path() / "mr.dcm").string();
        const std::string make = "/usr/bin/python3 '" PELIDOR_SOURCE_DIR "/api/study/tests/data/enhanced_mr.py' '" +
                                 m_file + "' 2 20 100 65";
        if (std::system(make.c_str()) != 0)
            return;
        std::string xml = "<series><series_instance_uid>1.2.826.0.1.3680043.10.1437.65.4.2</series_instance_uid>"
                          "<modality>MR</modality><instance><sop_instance_uid>1.2.826.0.1.3680043.10.1437.65.4.3"
                          "</sop_instance_uid><image_info>||||||||||||" +
                          std::string(kOrganisation) + "|</image_info>";
        // dcmdump prints one line for each Dimension Index Values element in file order, so
        // counting the matching lines numbers the frames.
        FILE* dump = ::popen(("dcmdump +P 0020,9157 '" + m_file + "'").c_str(), "r");
        char line[256];
        int frame = 0;
        while (dump != nullptr && std::fgets(line, sizeof line, dump) != nullptr) {
            // A line such as "(0020,9157) UL 1\3\57 # ..." splits at blanks into tag, VR and
            // values. The backslash-joined values hold no blank and arrive as one word. Lines with
            // another first word are passed over without using up a frame number, and numbering
            // starts at 1.
            std::istringstream words(line);
            std::string tag, vr, values;
            if (words >> tag >> vr >> values && tag == "(0020,9157)")
                xml += "<frame_info>" + std::to_string(++frame) + ":::::::::::2134102\\2134312\\2134103:" + values +
                       ":::</frame_info>";
        }
        if (dump != nullptr)
            ::pclose(dump);
        m_xml = xml + "</instance></series>";
        m_frames = frame;
        m_script = (m_folder.path() / "peer.py").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is run. Its clock starts after the imports, which leaves interpreter
        // start and module loading out. lexsort takes its last key as the primary one, hence the
        // reversed rows: the first dimension index sorts first.
        std::ofstream(m_script) << "import sys, time\n"
                                   "import numpy as np, pydicom\n"
                                   "start = time.perf_counter()\n"
                                   "ds = pydicom.dcmread(sys.argv[1])\n"
                                   "v = np.array([[int(x) for x in f.FrameContentSequence[0].DimensionIndexValues]\n"
                                   "              for f in ds.PerFrameFunctionalGroupsSequence])\n"
                                   "order = np.lexsort(v.T[::-1])\n"
                                   "print(time.perf_counter() - start)\n";
    }
    const std::string& file() const { return m_file; }
    const std::string& script() const { return m_script; }
    const std::string& xml() const { return m_xml; }
    int frames() const { return m_frames; }

private:
    benchkit::ScratchFolder m_folder;
    std::string m_file;
    std::string m_script;
    std::string m_xml;
    int m_frames = 0;
};

// The file, the dump and the XML are made on the first call and shared by both benchmarks, outside
// their timed work.
const EnhancedMR& Shared()
{
    static EnhancedMR mr;
    return mr;
}

void BM_DimensionSort4000_Corbant(benchmark::State& state)
{
    const EnhancedMR& mr = Shared();
    if (mr.frames() != kFrames) {
        state.SkipWithError("the enhanced MR was not made");
        return;
    }
    // Widening char by char is enough because the XML built above is plain ASCII.
    const CString text(std::wstring(mr.xml().begin(), mr.xml().end()).c_str());
    for (auto _ : state) {
        // Parsing the XML, building the study and sorting all lie inside the loop. Each pass
        // starts from a new document and an empty study, so no pass sorts frames already in order.
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(text);
        CVDataStudyInfo study;
        study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        CString group;
        CString inner;
        // One group for each pair of stack and temporal position: 2 x 20 = 40, each with 100
        // slices.
        if (study.SortDefaultDimension(CString(kOrganisation), group, inner) != 40)
            state.SkipWithError("the frames did not sort into 40 groups");
    }
}
BENCHMARK(BM_DimensionSort4000_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DimensionSort4000_Pydicom(benchmark::State& state)
{
    const EnhancedMR& mr = Shared();
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + mr.script() + "' '" + mr.file() + "'",
                           "pydicom and numpy did not run");
}
// The manual clock adds "/manual_time" to the reported name, as the real clock adds "/real_time"
// above. The main in SeriesBuildBench.cpp looks both results up by those full names.
BENCHMARK(BM_DimensionSort4000_Pydicom)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
