// The ECG report file: filled in code, saved from its template and checked with xmllint and an
// lxml reading; the older layout opened and saved in the current one; value ids; bad files.
#include "DraskenTestKit.h"

#include "ecg/VyxREFile.h"

#include "common/VyxLogger.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using draskentest::Narrow;
using draskentest::Python;
using draskentest::Scratch;
using draskentest::Wide;
using draskentest::XPath;

namespace {

std::vector<short> Leads(const fs::path& dir)
{
    const std::string made = Python(dir, "import numpy as np\n"
                                         "t = np.arange(5000) / 500.0\n"
                                         "a = np.stack([np.round(900 * np.sin(2 * np.pi * (k + 2) * t) - 11 * k)"
                                         " for k in range(12)])\n"
                                         "a.astype('<i2').tofile('" + (dir / "leads.raw").string() + "')\nprint('ok')\n");
    if (made != "ok")
        return {};
    std::ifstream in(dir / "leads.raw", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    std::vector<short> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

void Fill(VyxREFile& file, const std::vector<short>& leads)
{
    file.m_PatientInfo.ID = L"ECG-7";
    file.m_WaveInfo.AllocStandard12Lead(500, 4.88, 10);
    file.m_WaveInfo.dAmplitudeExtra = 0.02;
    file.m_WaveInfo.nLimbGain = VYX_ECG_GAIN_2_5;
    file.m_WaveInfo.nChestGain = VYX_ECG_GAIN_20;
    file.m_WaveInfo.FilterInfo.HighPass = L"0.05";
    file.m_WaveInfo.FilterInfo.LowPass = L"150";
    file.m_WaveInfo.FilterInfo.AC = L"60";
    for (int k = 0; k < 12; ++k) {
        VyxREWave* wave = file.GetWave(static_cast<VYX_ECG_LEAD>(k));
        std::memcpy(wave->GetWave(), leads.data() + k * 5000, 5000 * 2);
        wave->dAmplitudeExtra = 0.02;
    }
    file.GetWave(VYX_ECG_LEAD_V2)->bLeadFault = 1;
    VyxREExamination& exam = file.m_Examination;
    exam.HeartRate = L"72";
    exam.RRInterval = L"833";
    exam.PRInterval = L"160.7";
    exam.QRSDuration = L"96";
    exam.QTInterval = L"380";
    exam.QTCorrected = L"410";
    exam.PAxis = L"45";
    exam.RAxis = L"30";
    exam.TAxis = L"40";
    exam.Severity = L"1";
    exam.Pacemaker = L"No";
    exam.AddDiagnosis(L"Sinus rhythm", L"");
    exam.AddDiagnosis(L"Left axis deviation", L"mild");
    exam.AddDiagnosis(L"Borderline ECG", L"");
    exam.AddConfirmedDiagnosis(L"Normal sinus rhythm");
    exam.AddConfirmedDiagnosis(L"Otherwise normal");
}

} // namespace

TEST(VyxREFile, FilledSavedAndReopened)
{
    const fs::path dir = Scratch("report_filled");
    const std::vector<short> leads = Leads(dir);
    ASSERT_EQ(leads.size(), 12u * 5000u);
    const fs::path path = dir / "report.xml";
    {
        VyxREFile file;
        ASSERT_TRUE(file.New());
        Fill(file, leads);
        ASSERT_TRUE(file.SaveAs(Wide(path)));
    }
    std::string lint;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(path) + " 2>&1", &lint), 0) << lint;
    const std::string check = Python(
        dir, "import numpy as np\nfrom lxml import etree\n"
             "root = etree.parse('" + path.string() + "').getroot()\n"
             "bad = []\n"
             "sections = [c.tag for c in root]\n"
             "if sections != ['DocumentInfo','PatientInfo','OrderInfo','StudyInfo','Examination','WaveInfo']:"
             " bad.append('sections %s' % sections)\n"
             "if root.findtext('DocumentInfo/ID') != 'RE1002': bad.append('id')\n"
             "ex = root.find('Examination')\n"
             "order = [c.tag for c in ex]\n"
             "want = ['HeartRate','PRInterval','QRSDuration','QTInterval','QTCorrected','PAxis','RAxis','TAxis',"
             "'Severity','Pacemaker','RRInterval','QTCB','QTCF','RV5','SV1','RS',"
             "'Diagnosis','Diagnosis','Diagnosis','ConfirmedDiagnosis']\n"
             "if order != want: bad.append('examination %s' % order)\n"
             "if ex.find('HeartRate').get('Unit') != 'bpm': bad.append('bpm')\n"
             "for t in ('PRInterval','QRSDuration','QTInterval','QTCorrected','QTCB','QTCF'):\n"
             "    if ex.find(t).get('Unit') != 'ms': bad.append('ms ' + t)\n"
             "if [d.findtext('Statement') for d in ex.findall('Diagnosis')] != "
             "['Sinus rhythm','Left axis deviation','Borderline ECG']: bad.append('diagnoses')\n"
             "if [s.text for s in ex.findall('ConfirmedDiagnosis/Statement')] != "
             "['Normal sinus rhythm','Otherwise normal']: bad.append('confirmed')\n"
             "wi = root.find('WaveInfo')\n"
             "if wi.find('SamplingRate').get('Unit') != 'Hz' or wi.find('Amplitude').get('Unit') != 'uV': bad.append('units')\n"
             "if wi.find('UserGain').get('limb') != '2.5' or wi.find('UserGain').get('chest') != '20': bad.append('gains')\n"
             "if wi.findtext('Amplitude') != '4.880000' or wi.find('Amplitude').get('Extra') != '0.020000': bad.append('amp')\n"
             "names = ['I','II','III','aVR','aVL','aVF','V1','V2','V3','V4','V5','V6']\n"
             "waves = wi.findall('WaveData')\n"
             "if [w.findtext('Name') for w in waves] != names: bad.append('names')\n"
             "a = np.fromfile('" + (dir / "leads.raw").string() + "', dtype='<i2').reshape(12, 5000)\n"
             "for k, w in enumerate(waves):\n"
             "    if w.findtext('LeadFault') != ('Yes' if k == 7 else 'No'): bad.append('fault %d' % k)\n"
             "    if w.findtext('SamplingRate') != '500': bad.append('rate %d' % k)\n"
             "    if w.findtext('Amplitude') != '4.880000' or w.find('Amplitude').get('Extra') != '0.020000':"
             " bad.append('wave amp %d' % k)\n"
             "    got = np.concatenate([np.array(d.text.split(','), dtype=np.int64) for d in w.findall('Data')])\n"
             "    if got.shape != (5000,) or (got != a[k]).any(): bad.append('samples %d' % k)\n"
             "print('\\n'.join(bad) if bad else 'OK')\n");
    EXPECT_EQ(check, "OK");

    VyxREFile back;
    ASSERT_TRUE(back.Open(Wide(path)));
    EXPECT_EQ(back.GetSamplingRate(), 500);
    EXPECT_EQ(back.GetChannelDataCount(), 5000);
    EXPECT_EQ(back.m_WaveInfo.nLimbGain, VYX_ECG_GAIN_2_5);
    EXPECT_EQ(back.m_WaveInfo.nChestGain, VYX_ECG_GAIN_20);
    for (int k = 0; k < 12; ++k) {
        const VyxREWave* wave = back.GetWave(static_cast<VYX_ECG_LEAD>(k));
        ASSERT_NE(wave->GetWave(), nullptr) << k;
        EXPECT_EQ(std::memcmp(wave->GetWave(), leads.data() + k * 5000, 5000 * 2), 0) << k;
    }
    EXPECT_TRUE(back.GetWave(VYX_ECG_LEAD_V2)->bLeadFault);
    EXPECT_EQ(back.m_Examination.GetDiagnosisCount(), 3);
    struct Case {
        unsigned id;
        int index;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {101, 0, 1, "ECG-7"}, {1, 0, 1, "RE1002"}, {10001, 0, 1, "72"}, {10006, 0, 1, "96"},
        {10007, 0, 1, "0.096"}, {10005, 0, 1, "0.160"}, {10003, 0, 1, "0.833"},
        {10020, 0, 1, "Sinus rhythm"}, {10020, 2, 1, "Borderline ECG"}, {10020, 3, 1, "Normal sinus rhythm"},
        {10020, 4, 1, "Otherwise normal"}, {10020, 5, 1, ""}, {10018, 1, 1, "mild"},
        {10101, 0, 1, "0.05"}, {10102, 0, 1, "150"}, {10103, 0, 1, "60"}, {315, 0, 1, ""},
        {99999, 0, 0, ""}, {300, 0, 0, ""},
    };
    for (const Case& c : cases) {
        _bstr_t out(L"before");
        EXPECT_EQ(back.GetValueEx(c.id, c.index, out), c.result) << c.id;
        EXPECT_EQ(Narrow(out), c.text) << c.id << "/" << c.index;
    }
    _bstr_t out(L"before");
    EXPECT_EQ(back.GetValue(10101, out), 1);
    EXPECT_EQ(Narrow(out), "0.05");
    EXPECT_EQ(back.GetValue(12345, out), 0);
    EXPECT_EQ(Narrow(out), "");

    EXPECT_EQ(back.GetWave(VYX_ECG_LEAD_NONE), nullptr);
    EXPECT_EQ(back.GetWave(static_cast<VYX_ECG_LEAD>(22)), nullptr);
    back.m_WaveInfo.nLeadCount = 0;
    EXPECT_EQ(back.GetSamplingRate(), 0);
    EXPECT_EQ(back.GetChannelDataCount(), 0);
    EXPECT_EQ(VyxREFile::GetLeadID(L"avr"), VYX_ECG_LEAD_AVR);
    EXPECT_EQ(VyxREFile::GetLeadID(L"Lead I"), VYX_ECG_LEAD_NONE);
    EXPECT_EQ(Narrow(VyxREFile::GetLeadString(VYX_ECG_LEAD_V3R)), "V3R");
    EXPECT_TRUE(back.SaveAsFDA(Wide(dir / "fda.xml")));
}

TEST(VyxREFile, OlderLayoutSavedAsCurrent)
{
    const fs::path dir = Scratch("report_older");
    const fs::path path = dir / "old.xml";
    const std::string made = Python(
        dir, "from lxml import etree\n"
             "root = etree.Element('TESSARIN_VYX')\n"
             "d = etree.SubElement(root, 'DocumentInfo')\n"
             "etree.SubElement(d, 'ID').text = 'RE1001'\n"
             "p = etree.SubElement(root, 'PatientInfo')\n"
             "etree.SubElement(p, 'ID').text = 'OLD-1'\n"
             "etree.SubElement(root, 'OrderInfo')\n"
             "s = etree.SubElement(root, 'StudyInfo')\n"
             "m = etree.SubElement(s, 'Measurement')\n"
             "etree.SubElement(m, 'HeartRate').text = '64'\n"
             "etree.SubElement(m, 'QRSDuration').text = '88'\n"
             "g = etree.SubElement(m, 'Diagnosis')\n"
             "etree.SubElement(g, 'Statement').text = 'Old statement'\n"
             "etree.SubElement(g, 'Comment').text = 'old'\n"
             "etree.SubElement(m, 'Severity').text = '3'\n"
             "etree.SubElement(s, 'Pacemaker').text = 'Yes'\n"
             "w = etree.SubElement(root, 'WaveInfo')\n"
             "etree.SubElement(w, 'LeadCount').text = '2'\n"
             "etree.SubElement(w, 'SamplingRate').text = '250'\n"
             "etree.SubElement(w, 'Amplitude').text = '2.5'\n"
             "for name, data in (('I', '1,2,3'), ('II', '-4,5,-6')):\n"
             "    x = etree.SubElement(w, 'WaveData')\n"
             "    etree.SubElement(x, 'Name').text = name\n"
             "    etree.SubElement(x, 'SampleCount').text = '3'\n"
             "    etree.SubElement(x, 'Data').text = data\n"
             "etree.ElementTree(root).write('" + path.string() + "', xml_declaration=True, encoding='UTF-8')\n"
             "print('ok')\n");
    ASSERT_EQ(made, "ok");
    VyxREFile file;
    ASSERT_TRUE(file.Open(Wide(path)));
    EXPECT_EQ(Narrow(file.m_Examination.HeartRate), "64");
    EXPECT_EQ(Narrow(file.m_Examination.Pacemaker), "Yes");
    EXPECT_EQ(file.m_Examination.GetDiagnosisCount(), 1);
    ASSERT_NE(file.GetWave(VYX_ECG_LEAD_II)->GetWave(), nullptr);
    EXPECT_EQ(file.GetWave(VYX_ECG_LEAD_II)->GetWave()[2], -6);
    EXPECT_EQ(file.GetSamplingRate(), 250);

    ASSERT_TRUE(file.SaveAs(Wide(dir / "new.xml")));
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/DocumentInfo/ID)"), "RE1002");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/Examination/HeartRate)"), "64");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/Examination/Diagnosis/Statement)"), "Old statement");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/Examination/Pacemaker)"), "Yes");
    EXPECT_EQ(XPath(dir / "new.xml", "count(/TESSARIN_VYX/StudyInfo/Measurement)"), "0");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/WaveInfo/WaveData[2]/Data)"), "-4,5,-6");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/PatientInfo/ID)"), "OLD-1");
    VyxREFile again;
    ASSERT_TRUE(again.Open(Wide(dir / "new.xml")));
    EXPECT_EQ(Narrow(again.m_Examination.QRSDuration), "88");
}

TEST(VyxREFile, FileWithoutExamination)
{
    const fs::path dir = Scratch("report_no_examination");
    const fs::path path = dir / "r.xml";
    std::ofstream(path) << "<TESSARIN_VYX><DocumentInfo><ID>RE1002</ID></DocumentInfo><PatientInfo/><OrderInfo/>"
                           "<StudyInfo/><WaveInfo/></TESSARIN_VYX>";
    VyxLogger logger;
    logger.StartLogger(Wide(dir / "log"), nullptr, 1);
    VyxREFile file;
    file.SetLogger(&logger);
    EXPECT_FALSE(file.Open(Wide(path)));
    const CString logFile = logger.GetLogFileName();
    logger.StopLogger();
    std::ifstream in(Narrow(logFile), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text;
    for (const char c : s.str())
        if (c != 0)
            text += c;
    EXPECT_NE(text.find("VyxREExamination"), std::string::npos) << text;
    EXPECT_EQ(file.GetLogData().nCode, -207);
}

TEST(VyxREFile, OlderHistoryNamesTheExamination)
{
    const fs::path dir = Scratch("report_older_history");
    const fs::path path = dir / "old.xml";
    std::ofstream(path) << "<TESSARIN_VYX><DocumentInfo><ID>RE1001</ID></DocumentInfo><PatientInfo/><OrderInfo/>"
                           "<StudyInfo><Measurement><HeartRate>60</HeartRate></Measurement></StudyInfo>"
                           "<WaveInfo><LeadCount>0</LeadCount></WaveInfo><Modifications><Modification><UID>M1</UID>"
                           "<Changes><Item><Code>EX001</Code><Node>StudyInfo/Measurement/HeartRate</Node><Attribute/>"
                           "<ValueType>STRING</ValueType><OldValue>60</OldValue><NewValue>75</NewValue></Item>"
                           "</Changes></Modification></Modifications></TESSARIN_VYX>";
    VyxREFile file;
    ASSERT_TRUE(file.Open(Wide(path)));
    EXPECT_EQ(Narrow(file.m_Examination.HeartRate), "75");
    ASSERT_TRUE(file.SaveAs(Wide(dir / "new.xml")));
    EXPECT_EQ(XPath(dir / "new.xml", "string(//Modification/Changes/Item/Node)"), "Examination/HeartRate");
    EXPECT_EQ(XPath(dir / "new.xml", "string(/TESSARIN_VYX/Examination/HeartRate)"), "60");
    VyxREFile again;
    ASSERT_TRUE(again.Open(Wide(dir / "new.xml")));
    EXPECT_EQ(Narrow(again.m_Examination.HeartRate), "75");
    ASSERT_TRUE(again.SetHistoryToOriginal());
    EXPECT_EQ(Narrow(again.m_Examination.HeartRate), "60");
}
