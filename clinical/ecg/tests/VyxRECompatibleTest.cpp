// B-type ECG documents: twelve leads made with lxml and numpy read, written and read again at
// each gain; the written document checked by xmllint and lxml; the reader's and writer's edge
// cases and bad documents as tables, each with its log entry.
#include "DraskenTestKit.h"

#include "ecg/VyxRECompatible.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREWave.h"

#include "common/VyxLogger.h"

#include "testkit/PythonEach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using draskentest::Narrow;
using draskentest::Python;
using draskentest::Scratch;
using draskentest::Wide;
using draskentest::XPath;

namespace {

// Binary mode matters because one caller reads raw samples and another compares a kept file byte
// for byte. A file that cannot be opened gives an empty string, which Truth turns into an empty
// vector and the log checks see as a missing text.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log text of what the action wrote through the file's logger, wide characters dropped to
// their low bytes.
template <typename Action>
std::string Logged(VyxREFile& file, const fs::path& dir, Action action)
{
    // The logger lives only for this call while the file outlives it, so the pointer is set back
    // to null before the function returns. Left in place it would point at a destroyed logger
    // during the next Open or SaveAsFDA.
    VyxLogger logger;
    logger.StartLogger(Wide(dir / "log"), nullptr, 1);
    file.SetLogger(&logger);
    action();
    // The name is taken while the logger still runs, and the file is read only after StopLogger,
    // so the read does not race the last entries.
    const CString logFile = logger.GetLogFileName();
    logger.StopLogger();
    file.SetLogger(nullptr);
    std::string text;
    // Dropping the zero bytes turns wide ASCII text into plain text that find can search. A
    // character above 0xFF would leave more than one byte, so the texts looked for in the log have
    // to stay ASCII.
    for (const char c : ReadBytes(Narrow(logFile)))
        if (c != 0)
            text += c;
    return text;
}

// A twelve-lead document as lxml writes it (UTF-16 with its byte-order mark); `count` samples
// a lead, the true samples in `truth.raw` and the stored values encoded as a writer at that gain
// would.
const char* const kMakeDocument = R"(
import sys, numpy as np
from lxml import etree
gain, count, out = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = np.random.default_rng(7)
truth = rng.integers(-3000, 3000, size=(12, count)).astype(np.int16)
truth.tofile(out + '.truth.raw')
stored = np.round(truth.astype(np.float64) * -(gain / 10.0)).astype(np.int64)
root = etree.Element('BTypeECG')
p = etree.SubElement(root, 'PatientInfo')
etree.SubElement(p, 'PatientID').text = 'B-17'
s = etree.SubElement(root, 'StudyInfo')
etree.SubElement(s, 'StudyUID').text = '1.2.3.4'
r = etree.SubElement(s, 'Record', AcqDate='2009/03/15', AcqTime='101500')
etree.SubElement(r, 'InstitutionNM').text = 'North Clinic'
i = etree.SubElement(s, 'Interpretation')
st = etree.SubElement(i, 'Statement')
etree.SubElement(st, 'Leftstatement').text = 'Sinus rhythm'
etree.SubElement(st, 'Rightstatement').text = 'normal axis'
c = etree.SubElement(i, 'Confirmed_Interpretation')
etree.SubElement(c, 'Statement').text = 'Confirmed normal ECG'
etree.SubElement(c, 'Statement').text = 'No change since 2008'
g = etree.SubElement(s, 'amplitudegain')
text = {2.5: '2.5', 5.0: '5', 10.0: '10', 20.0: '20'}[gain]
etree.SubElement(g, 'overallgain').text = text
etree.SubElement(g, 'groupgain').text = text
names = ['I', 'Lead II', 'III', 'aVR', 'aVL', 'aVF', 'V1', 'V2', 'V3', 'V4', 'V5', 'V6']
for k, name in enumerate(names):
    d = etree.SubElement(s, 'RecordData')
    etree.SubElement(d, 'Channel').text = name
    w = etree.SubElement(d, 'Waveform')
    etree.SubElement(w, 'Data').text = ''.join('%d ' % v for v in stored[k])
wi = etree.SubElement(root, 'WaveInfo')
etree.SubElement(wi, 'TotalSampleCount').text = str(count)
open(out, 'wb').write(etree.tostring(root, encoding='UTF-16', xml_declaration=True))
print('ok')
)";

// lxml's reading of a written document: the leads' values, decoded as the reader does, against
// the truth; the largest difference.
const char* const kCheckWritten = R"(
import sys, numpy as np
from lxml import etree
gain, count, out, written = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
truth = np.fromfile(out + '.truth.raw', dtype=np.int16).reshape(12, count).astype(np.int64)
raw = open(written, 'rb').read()
root = etree.fromstring(raw)
names = ['I', 'II', 'III', 'aVR', 'aVL', 'aVF', 'V1', 'V2', 'V3', 'V4', 'V5', 'V6']
worst = 0
for k, d in enumerate(root.findall('StudyInfo/RecordData')):
    assert d.findtext('Channel') == names[k], d.findtext('Channel')
    values = np.array(d.findtext('Waveform/Data').split(), dtype=np.int64)
    assert len(values) == count, len(values)
    back = np.round(values * -(10.0 / gain)).astype(np.int64)
    worst = max(worst, int(np.abs(back - truth[k]).max()))
print(raw[:2] == b'\xff\xfe', root.findtext('WaveInfo/TotalSampleCount'), root.findtext('WaveInfo/SamplingRate'),
      root.findtext('WaveInfo/WaveAmplitude'), root.find('StudyInfo/Record').get('Timegain').replace(' ', '_'), worst)
)";

// Reads the int16 rows the make script dumped beside the document, lead after lead, so sample i of
// lead k sits at k * count + i. A length other than 12 * count gives an empty vector, and the
// caller must stop on that before WorstDifference indexes into it.
std::vector<short> Truth(const fs::path& document, int count)
{
    const std::string bytes = ReadBytes(document.string() + ".truth.raw");
    std::vector<short> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values.size() == static_cast<size_t>(12 * count) ? values : std::vector<short>();
}

// Compares lead by lead, taking the enum values 0 to 11 as the row order of the truth: I, II, III,
// aVR, aVL, aVF, V1 to V6. A change in the enum's numbering would show here as large differences.
int WorstDifference(VyxREFile& file, const std::vector<short>& truth, int count)
{
    int worst = 0;
    for (int k = 0; k < 12; ++k) {
        const VyxREWave* wave = file.GetWave(static_cast<VYX_ECG_LEAD>(k));
        // A missing lead or a wrong length answers 1048576. Two 16-bit samples differ by at most
        // 65535, so this result exceeds every limit a case can set and cannot pass as rounding.
        if (!wave || wave->GetSampleCount() != count)
            return 1 << 20;
        for (int i = 0; i < count; ++i)
            worst = std::max(worst, std::abs(wave->pWave[i] - truth[static_cast<size_t>(k * count + i)]));
    }
    return worst;
}

}  // namespace

// Python makes the documents, the reader opens each one, the writer saves it and a second reader
// opens the result; a last run of Python then decodes the saved files without the library. Errors
// that cancel out between reader and writer are thus still caught by lxml.
TEST(VyxRECompatible, TwelveLeadsReadWrittenAndReadAgainAtEachGain)
{
    const fs::path dir = Scratch("btype_roundtrip");
    // The unnamed stream is flushed and closed at the end of the statement, so the whole script is
    // on disk before Python is started.
    std::ofstream(dir / "make.py") << kMakeDocument;
    std::ofstream(dir / "check.py") << kCheckWritten;
    struct Case {
        const char* gain;
        int count;
        int step; // the largest difference a gain's rounding gives: within one step of it
        VYX_ECG_SPEED speed;
        const char* timegain;
    };
    // The stored value is the true one times -(gain / 10), rounded. At 10 and 20 nothing is lost.
    // At 5 a true 3 becomes -1.5, stored as -2 and read as 4, off by 1. At 2.5 a true 6 also
    // becomes -1.5, is stored as -2 and reads as 8, off by 2.
    const Case cases[] = {{"10", 6000, 0, VYX_ECG_SPEED_25, "25_mm/sec"},
                          {"20", 2500, 0, VYX_ECG_SPEED_50, "50_mm/sec"},
                          {"5", 6000, 1, VYX_ECG_SPEED_25, "25_mm/sec"},
                          {"2.5", 2500, 2, VYX_ECG_SPEED_12_5, "12.5_mm/sec"}};
    // One start of Python makes every case's document, and one checks every written one.
    const auto madeFile = [&](const Case& c) { return dir / (std::string("made_") + c.gain + ".xml"); };
    // The gain in the name keeps the four cases apart. Both Python runs handle the whole table at
    // once, so the files of every case have to exist side by side.
    const auto writtenFile = [&](const Case& c) { return dir / (std::string("written_") + c.gain + ".xml"); };
    std::vector<std::string> makes;
    std::vector<std::string> checks;
    for (const Case& c : cases) {
        // Each snippet fakes a command line: sys.argv[0] is a filler, so the script finds its
        // gain, count and path from index 1 on. The quotes around the paths are Python's, which a
        // quote inside a path would end.
        makes.push_back("import runpy, sys\nsys.argv = ['make', '" + std::string(c.gain) + "', '" +
                        std::to_string(c.count) + "', '" + madeFile(c).string() + "']\nrunpy.run_path('" +
                        (dir / "make.py").string() + "', run_name='__main__')\n");
        // The check gets the path of the made document as well as the written one, because the
        // name of the truth file is derived from the made document's.
        checks.push_back("import runpy, sys\nsys.argv = ['check', '" + std::string(c.gain) + "', '" +
                         std::to_string(c.count) + "', '" + madeFile(c).string() + "', '" + writtenFile(c).string() +
                         "']\nrunpy.run_path('" + (dir / "check.py").string() + "', run_name='__main__')\n");
    }
    const std::vector<std::string> madeAnswers = testkit::PythonEach(dir / "make_all.py", "", makes);
    // Answers are matched to cases by index, so makes and checks must be filled in the order of
    // the table. A document that was not made ends the test here, before a reader is blamed for
    // it.
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_EQ(madeAnswers[i], "ok") << cases[i].gain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        const fs::path made = madeFile(c);
        const fs::path written = writtenFile(c);
        const std::vector<short> truth = Truth(made, c.count);
        ASSERT_FALSE(truth.empty());

        VyxREFile file;
        ASSERT_TRUE(file.Open(Wide(made)));
        // This is an upper limit on the reader's error; the exact size of the error is demanded
        // later, from the check script's answer.
        EXPECT_LE(WorstDifference(file, truth, c.count), c.step);
        EXPECT_EQ(Narrow(file.m_StudyInfo.Date), "2009-03-15");
        EXPECT_EQ(file.m_Examination.GetConfirmedDiagnosisCount(), 2);
        // The samples are copied before SaveAsFDA, so a save that changed the waves in memory
        // would show up in the comparison with the second reading.
        std::vector<short> first;
        for (int k = 0; k < 12; ++k)
            first.insert(first.end(), file.GetWave(static_cast<VYX_ECG_LEAD>(k))->pWave,
                         file.GetWave(static_cast<VYX_ECG_LEAD>(k))->pWave + c.count);

        ASSERT_TRUE(file.SaveAsFDA(Wide(written), c.speed));
        // With --noout xmllint prints no document and its exit status tells whether the file is
        // well formed. The single quotes keep the shell from splitting the path.
        EXPECT_EQ(std::system(("xmllint --noout '" + written.string() + "'").c_str()), 0);
        // Asking for the second statement checks that the list was written in full and in order;
        // the first one alone would not show a lost tail.
        EXPECT_EQ(XPath(written, "string(/BTypeECG/StudyInfo/Interpretation/Confirmed_Interpretation/Statement[2])"),
                  "No change since 2008");
        EXPECT_EQ(XPath(written, "string(/BTypeECG/StudyInfo/Interpretation/Statement/Leftstatement)"),
                  "Sinus rhythm");

        VyxREFile again;
        ASSERT_TRUE(again.Open(Wide(written)));
        std::vector<short> second;
        for (int k = 0; k < 12; ++k)
            second.insert(second.end(), again.GetWave(static_cast<VYX_ECG_LEAD>(k))->pWave,
                          again.GetWave(static_cast<VYX_ECG_LEAD>(k))->pWave + c.count);
        // Equality is exact even at the coarse gains, because the loss happens once. At 2.5 a true
        // 6 is read as 8; 8 is written as -2 again, and -2 reads as 8.
        EXPECT_EQ(second, first);
        EXPECT_EQ(again.m_Examination.GetConfirmedDiagnosisCount(), 2);
        EXPECT_EQ(Narrow(again.m_PatientInfo.ID), "B-17");
        EXPECT_EQ(Narrow(again.m_DocInfo.InstitutionName), "North Clinic");
        // The made document states no SamplingRate, so 500 is the reader's default, carried
        // through the saved file.
        EXPECT_EQ(again.GetSamplingRate(), 500);
    }
    const std::vector<std::string> checked = testkit::PythonEach(dir / "check_all.py", "", checks);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The answer holds the byte-order mark test, sample count, sampling rate, amplitude, paper
        // speed and worst difference. The script turns the blank in the speed into an underscore
        // so that the fields stay separated by single spaces. The difference must equal the step
        // exactly: a smaller one would mean the values were not stored at the case's gain.
        EXPECT_EQ(checked[i], "True " + std::to_string(c.count) + " 500 10 " + c.timegain + " " + std::to_string(c.step))
            << c.gain << ": " << checked[i];
    }
}

namespace {

// A document of twelve leads of four samples each, with the parts a case changes.
struct Parts {
    // The defaults carry variety on purpose: a date without separators, an age with its unit in
    // the text, and one channel spelled with the "Lead " prefix. The waveInfo part states neither
    // rate nor amplitude, so those come from the reader's defaults.
    std::string record = "<Record AcqDate=\"20090315\" AcqTime=\"0910\"><DepartmentCD>CARD</DepartmentCD></Record>";
    std::string patient = "<PatientAge>45 Years</PatientAge>";
    std::string study = "<Diagnosis>Sinus rhythm</Diagnosis><Comment>recheck</Comment>"
                        "<SignalBandwidth>60~0.05-150</SignalBandwidth>";
    std::vector<std::string> channels = {"I", "II", "Lead III", "aVR", "aVL", "aVF",
                                         "V1", "V2", "V3", "V4", "V5", "V6"};
    // The four tokens match the TotalSampleCount of 4, and each channel gets the same string. A
    // case that changes one of the two makes data and count disagree.
    std::string data = "100 -100 7 0 ";
    std::string waveInfo = "<WaveInfo><TotalSampleCount>4</TotalSampleCount></WaveInfo>";
};

// The parts are pasted in without escaping, so a case can swap whole elements or attributes and
// must itself supply well-formed XML. One RecordData is made per channel, which is how removing a
// name yields eleven.
std::string Document(const Parts& p)
{
    std::string s = "<BTypeECG><PatientInfo>" + p.patient + "</PatientInfo><StudyInfo>" + p.record + p.study;
    for (const std::string& channel : p.channels)
        s += "<RecordData><Channel>" + channel + "</Channel><Waveform><Data>" + p.data + "</Data></Waveform></RecordData>";
    return s + "</StudyInfo>" + p.waveInfo + "</BTypeECG>";
}

}  // namespace

TEST(VyxRECompatible, ReaderEdgeCasesAndBadDocuments)
{
    const fs::path dir = Scratch("btype_reader");
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        bool opens;
        const char* logged; // a text the log must hold; empty: nothing of the reader's
        std::function<void(VyxREFile&)> check;
    };
    // The cases fall into two kinds. Faults in leads, samples, counts or rates make Open fail; a
    // bad AcqDate is logged and leaves the date empty, but the document still opens. Lead names
    // are compared with their case, so "avf" counts as unknown.
    const Case cases[] = {
        {"defaults", [](Parts&) {}, true, "",
         [](VyxREFile& f) {
             EXPECT_EQ(Narrow(f.m_PatientInfo.Age), "45");
             EXPECT_EQ(Narrow(f.m_PatientInfo.AgeUnit), "Years");
             EXPECT_EQ(Narrow(f.m_StudyInfo.Department), "CARD");
             // Diagnosis and Comment are two elements in the document and arrive as one text,
             // joined by a comma and a blank.
             EXPECT_EQ(Narrow(f.m_StudyInfo.Comment), "Sinus rhythm, recheck");
             EXPECT_EQ(Narrow(f.m_StudyInfo.Date), "2009-03-15");
             EXPECT_EQ(Narrow(f.m_WaveInfo.FilterInfo.AC), "60");
             EXPECT_EQ(Narrow(f.m_WaveInfo.FilterInfo.HighPass), "0.05");
             EXPECT_EQ(Narrow(f.m_WaveInfo.FilterInfo.LowPass), "150");
             const VyxREWave* w = f.GetWave(VYX_ECG_LEAD_III);
             ASSERT_EQ(w->GetSampleCount(), 4);
             // The format stores samples with the sign turned: the tokens 100, -100 and 7 read as
             // -100, 100 and -7 at the default gain and amplitude.
             EXPECT_EQ(w->pWave[0], -100);
             EXPECT_EQ(w->pWave[1], 100);
             EXPECT_EQ(w->pWave[2], -7);
             EXPECT_EQ(w->dAmplitude, 10);
             EXPECT_EQ(w->nSamplingRate, 500);
         }},
        {"age unit from the attribute", [](Parts& p) { p.patient = "<PatientAge Unit=\"Months\">45</PatientAge>"; },
         true, "", [](VyxREFile& f) { EXPECT_EQ(Narrow(f.m_PatientInfo.AgeUnit), "Months"); }},
        {"eleven RecordData", [](Parts& p) { p.channels.pop_back(); }, false,
         "Lead count is mismatched : XML Info = 12, Data Count = 11", nullptr},
        {"a lead named twice", [](Parts& p) { p.channels[0] = "II"; }, false, "Unknown or duplicate lead name : II",
         nullptr},
        {"a lead in lower case", [](Parts& p) { p.channels[5] = "avf"; }, false,
         "Unknown or duplicate lead name : avf", nullptr},
        {"an unknown channel", [](Parts& p) { p.channels[7] = "X9"; }, false, "Unknown or duplicate lead name : X9",
         nullptr},
        {"a token that is no number", [](Parts& p) { p.data = "100 1e2 7 0 "; }, false,
         "A sample is no whole number in lead I", nullptr},
        {"AcqDate 2009", [](Parts& p) { p.record = "<Record AcqDate=\"2009\"/>"; }, true, "AcqDate is no date : 2009",
         [](VyxREFile& f) { EXPECT_EQ(Narrow(f.m_StudyInfo.Date), ""); }},
        {"AcqDate of no month", [](Parts& p) { p.record = "<Record AcqDate=\"2009-13-01\"/>"; }, true,
         "AcqDate is no date : 2009-13-01", [](VyxREFile& f) { EXPECT_EQ(Narrow(f.m_StudyInfo.Date), ""); }},
        {"fewer tokens than samples", [](Parts& p) { p.data = "100 "; }, true, "",
         [](VyxREFile& f) {
             EXPECT_EQ(f.GetWave(VYX_ECG_LEAD_I)->pWave[0], -100);
             // With one token for four samples the document still opens, and the samples without a
             // token read as 0.
             EXPECT_EQ(f.GetWave(VYX_ECG_LEAD_I)->pWave[3], 0);
         }},
        {"a stated amplitude", [](Parts& p) {
             p.waveInfo = "<WaveInfo><TotalSampleCount>4</TotalSampleCount><SamplingRate>1000</SamplingRate>"
                          "<WaveAmplitude>5</WaveAmplitude></WaveInfo>";
         }, true, "",
         [](VyxREFile& f) {
             // The stated amplitude scales the samples too: 100 * -(10 / 5) gives -200, where the
             // default amplitude of 10 gives -100.
             EXPECT_EQ(f.GetWave(VYX_ECG_LEAD_I)->pWave[0], -200);
             EXPECT_EQ(f.GetWave(VYX_ECG_LEAD_I)->dAmplitude, 5);
             EXPECT_EQ(f.GetWave(VYX_ECG_LEAD_I)->nSamplingRate, 1000);
         }},
        {"a huge sample count",
         [](Parts& p) { p.waveInfo = "<WaveInfo><TotalSampleCount>2000000000</TotalSampleCount></WaveInfo>"; }, false,
         "TotalSampleCount out of range : 2000000000", nullptr},
        {"a sampling rate of 0",
         [](Parts& p) { p.waveInfo = "<WaveInfo><SamplingRate>0</SamplingRate></WaveInfo>"; }, false,
         "SamplingRate or WaveAmplitude is not above 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh defaults, so a change made by one row cannot leak into the
        // next.
        Parts parts;
        c.change(parts);
        const fs::path path = dir / "case.xml";
        std::ofstream(path, std::ios::trunc) << Document(parts);
        VyxREFile file;
        int opened = -1;
        const std::string log = Logged(file, dir, [&] { opened = file.Open(Wide(path)); });
        EXPECT_EQ(opened != 0, c.opens);
        // An empty text asks for silence: no log entry may contain the reader's class name.
        // Otherwise the entry must appear, whether or not the document opened.
        if (*c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("VyxRECompatible"), std::string::npos) << log;
        // A null check in the table becomes an empty std::function, which tests as false. After a
        // refused Open the checks are skipped, since they dereference waves that need not exist.
        if (c.check && opened)
            c.check(file);
    }
}

TEST(VyxRECompatible, WriterKeepsTheOldFileWhenItRefusesAndTheValuesAsTheyConvert)
{
    const fs::path dir = Scratch("btype_writer");
    const fs::path target = dir / "kept.xml";
    std::ofstream(target) << "<old/>";

    VyxREFile file;
    // 500 samples a second for 2 seconds give each lead 1000 samples. Cutting V3 to 999 then makes
    // the set unequal, and the log entry has to name both lengths.
    file.m_WaveInfo.AllocStandard12Lead(500, 10, 2);
    file.GetWave(VYX_ECG_LEAD_V3)->AllocWave(999);
    const std::string log = Logged(file, dir, [&] { EXPECT_FALSE(file.SaveAsFDA(Wide(target))); });
    EXPECT_NE(log.find("Leads of unequal length : I has 1000 samples, V3 has 999"), std::string::npos) << log;
    // Refusal must come before the target is touched: the old bytes are still there, and the
    // search below finds no working file with ".btype" in its name.
    EXPECT_EQ(ReadBytes(target), "<old/>");
    EXPECT_FALSE(file.SaveAsFDA(L""));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".btype") != std::string::npos)
            left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty());

    // At 10 mm/mV and amplitude 10 a stored 100 is written as -100, and -100 reads back as 100.
    VyxREWave wave;
    ASSERT_TRUE(wave.AllocWaveEx(VYX_ECG_LEAD_I, 500, 10, 1));
    wave.pWave[0] = 100;
    // The lowest 16-bit value has no positive counterpart in 16 bits, so turning its sign has to
    // happen in a wider type to give 32768.
    wave.pWave[1] = -32768;
    CString text;
    VyxRECompatible::EncodeSeparateValue(&wave, text, L" ", VYX_ECG_GAIN_10);
    // The 11 characters are exactly the two tokens with their trailing blanks: 4 + 1 + 5 + 1. The
    // wave is one second long, so the text goes on for the other samples, which are not compared.
    EXPECT_EQ(Narrow(text).substr(0, 11), "-100 32768 ");
    EXPECT_TRUE(VyxRECompatible::DecodeSeparateValue(&wave, L"-100 -40000 ", L" ", VYX_ECG_GAIN_10));
    EXPECT_EQ(wave.pWave[0], 100);
    // -40000 turns into 40000, beyond the 16-bit range, and is held at 32767 instead of wrapping
    // to a negative sample.
    EXPECT_EQ(wave.pWave[1], 32767);

    struct Lead {
        const wchar_t* name;
        VYX_ECG_LEAD lead;
    };
    // The "Lead " prefix is optional but its case counts, and names beyond the twelve leads give
    // VYX_ECG_LEAD_NONE.
    for (const Lead& l : {Lead{L"Lead III", VYX_ECG_LEAD_III}, Lead{L"III", VYX_ECG_LEAD_III},
                          Lead{L"lead iii", VYX_ECG_LEAD_NONE}, Lead{L"V7", VYX_ECG_LEAD_NONE}})
        EXPECT_EQ(VyxRECompatible::GetLeadID(l.name), l.lead) << Narrow(CString(l.name));
    // Three spellings lead to one form. A date that is too short, has a wrong separator or names a
    // day such as 30 February gives an empty text, not a partial date.
    for (const auto& [in, out] : std::vector<std::pair<const wchar_t*, std::string>>{
             {L"20090315", "2009-03-15"}, {L"2009/03/15", "2009-03-15"}, {L"2009-03-15", "2009-03-15"},
             {L"2009", ""}, {L"2009x0315", ""}, {L"20090230", ""}, {L"", ""}})
        EXPECT_EQ(Narrow(VyxRECompatible::ToDate(in)), out) << Narrow(CString(in));
}
