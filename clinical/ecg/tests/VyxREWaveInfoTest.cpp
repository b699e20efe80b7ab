// Leads and samples of a recording: twelve leads from numpy written and checked by lxml, lead
// names, gains and flags as stored, and waves whose width or count does not fit.
#include "DraskenTestKit.h"

#include "ecg/VyxREWaveInfo.h"

#include "testkit/TestKit.h"
#include "utility/VyxXml.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using draskentest::Narrow;
using draskentest::Python;
using draskentest::Scratch;
using draskentest::Wide;

namespace {

// Takes the bytes in the machine's own order, which fits the script's '<i2' on a little-endian
// machine. An odd last byte is dropped, and a file that cannot be opened gives an empty vector,
// which the caller's size check catches.
std::vector<short> ReadRaw(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    std::vector<short> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// Returns -1 for text that does not load, so that a broken test document is told apart from what
// ReadFromXML reports. The document belongs to the caller and stays available after the read.
int ReadInfo(VyxREWaveInfo& info, VyxXml& xml, const wchar_t* text)
{
    if (!xml.Load2(text))
        return -1;
    return info.ReadFromXML(xml, xml.GetNode2(L"WaveInfo", 0));
}

} // namespace

TEST(VyxREWaveInfo, TwelveLeadsFromNumpy)
{
    const fs::path dir = Scratch("twelve_leads");
    // Lead k is a sine of k + 1 Hz raised by 37 * k, so no two leads are alike and a swapped pair
    // shows up. The highest possible value, 800 + 37 * 11 = 1207, fits well into 16 bits.
    ASSERT_EQ(Python(dir, "import numpy as np\n"
                          "t = np.arange(5000) / 500.0\n"
                          "a = np.stack([np.round(800 * np.sin(2 * np.pi * (k + 1) * t) + 37 * k) for k in range(12)])\n"
                          "a.astype('<i2').tofile('" + (dir / "leads.raw").string() + "')\nprint('ok')\n"),
              "ok");
    const std::vector<short> raw = ReadRaw(dir / "leads.raw");
    // The copies below step through raw by k * 5000 without a check of their own, so a short file
    // has to end the test here.
    ASSERT_EQ(raw.size(), 12u * 5000u);

    VyxREWaveInfo info;
    info.Clear();
    // 500 samples a second for 10 seconds make the 5000 samples that each memcpy below fills.
    info.AllocStandard12Lead(500, 4.88, 10);
    // Set here and on each wave below. The file keeps 4.88 and the extra 0.12 apart, and reading
    // adds them to the 5.0 expected at the end.
    info.dAmplitudeExtra = 0.12;
    info.nLimbGain = VYX_ECG_GAIN_2_5;
    info.nChestGain = VYX_ECG_GAIN_20;
    info.FilterInfo.HighPass = L"0.05";
    info.FilterInfo.LowPass = L"150";
    info.FilterInfo.AC = L"50";
    info.FilterInfo.bMuscle = 1;
    for (int k = 0; k < 12; ++k) {
        ASSERT_NE(info.Waves[k].GetWave(), nullptr);
        std::memcpy(info.Waves[k].GetWave(), raw.data() + k * 5000, 5000 * 2);
        info.Waves[k].dAmplitudeExtra = 0.12;
    }
    // A single faulty lead shows that the flag is stored per wave: the script wants Yes for index
    // 4 and No for the rest.
    info.Waves[4].bLeadFault = 1;
    // The array has more slots than the standard twelve leads, and those beyond them hold no
    // samples.
    EXPECT_EQ(info.Waves[12].GetWave(), nullptr);
    EXPECT_FLOAT_EQ(info.GetWaveDuration(), 10.0f);

    VyxXml xml;
    // The target is deliberately not empty. Writing has to replace both old WaveData elements, or
    // the script's list of names differs, and has to keep the Unit attributes already there.
    ASSERT_TRUE(xml.Load2(L"<WaveInfo><SamplingRate Unit=\"Hz\"/><Amplitude Unit=\"uV\"/>"
                          L"<WaveData><Name>old</Name></WaveData><WaveData/></WaveInfo>"));
    ASSERT_TRUE(info.WriteToXML(xml, xml.GetNode2(L"WaveInfo", 0)));
    ASSERT_TRUE(xml.SaveAs(Wide(dir / "w.xml")));
    std::string lint;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(dir / "w.xml") + " 2>&1", &lint), 0) << lint;
    // The script gathers every mismatch before printing, so a failure lists them all. It joins the
    // Data elements of a wave in order, which leaves the writer free to split the samples, and
    // parses them as 64-bit numbers so that a value out of range is not wrapped into a match.
    const std::string check = Python(
        dir, "import numpy as np\nfrom lxml import etree\n"
             "root = etree.parse('" + (dir / "w.xml").string() + "').getroot()\n"
             "want = np.fromfile('" + (dir / "leads.raw").string() + "', dtype='<i2').reshape(12, 5000)\n"
             "bad = []\n"
             "names = ['I','II','III','aVR','aVL','aVF','V1','V2','V3','V4','V5','V6']\n"
             "waves = root.findall('WaveData')\n"
             "if [w.findtext('Name') for w in waves] != names: bad.append('names')\n"
             "for k, w in enumerate(waves):\n"
             "    if w.findtext('LeadFault') != ('Yes' if k == 4 else 'No'): bad.append('fault %d' % k)\n"
             "    if w.findtext('SamplingRate') != '500': bad.append('rate')\n"
             "    if w.findtext('Amplitude') != '4.880000' or w.find('Amplitude').get('Extra') != '0.120000':"
             " bad.append('amplitude %d' % k)\n"
             "    got = np.concatenate([np.array(d.text.split(','), dtype=np.int64) for d in w.findall('Data')])\n"
             "    if got.shape != (5000,) or (got != want[k]).any(): bad.append('samples %d' % k)\n"
             "if root.findtext('LeadCount') != '12': bad.append('count')\n"
             "if root.find('UserGain').get('limb') != '2.5' or root.find('UserGain').get('chest') != '20': bad.append('gain')\n"
             "if root.find('SamplingRate').get('Unit') != 'Hz' or root.find('Amplitude').get('Unit') != 'uV': bad.append('units')\n"
             "f = root.find('Filter')\n"
             "if [f.findtext(x) for x in ('HighPass','LowPass','AC','Muscle','Baseline')] != ['0.05','150','50','On','Off']:"
             " bad.append('filter')\n"
             "if f.find('AC').get('Unit') != 'Hz': bad.append('filter unit')\n"
             "print('\\n'.join(bad) if bad else 'OK')\n");
    EXPECT_EQ(check, "OK");

    VyxREWaveInfo back;
    // Reads from the document still in memory, not from the saved file, which only the outside
    // tools have checked.
    ASSERT_TRUE(back.ReadFromXML(xml, xml.GetNode2(L"WaveInfo", 0)));
    EXPECT_EQ(back.nLeadCount, 12);
    EXPECT_EQ(back.nLimbGain, VYX_ECG_GAIN_2_5);
    EXPECT_EQ(back.nChestGain, VYX_ECG_GAIN_20);
    EXPECT_TRUE(back.FilterInfo.bMuscle);
    for (int k = 0; k < 12; ++k) {
        ASSERT_NE(back.Waves[k].GetWave(), nullptr) << k;
        EXPECT_EQ(std::memcmp(back.Waves[k].GetWave(), raw.data() + k * 5000, 5000 * 2), 0) << k;
        EXPECT_NEAR(back.Waves[k].dAmplitude, 5.0, 1e-9) << k;  // as held plus the extra term
        EXPECT_EQ(back.Waves[k].IsLimb(), k < 6 ? 1 : 0);
        EXPECT_EQ(back.Waves[k].IsChest(), k >= 6 ? 1 : 0);
    }
    EXPECT_EQ(Narrow(back.Waves[3].strLeadName), "aVR");
    EXPECT_TRUE(back.Waves[4].bLeadFault);
    EXPECT_EQ(back.Waves[12].GetWave(), nullptr);
    _bstr_t text;
    EXPECT_EQ(back.GetValue(10102, text), 1);
    EXPECT_EQ(Narrow(CString(static_cast<const wchar_t*>(text))), "150");
    EXPECT_EQ(back.GetValueEx(10104, 3, text), 0);
}

TEST(VyxREWaveInfo, StoredTextsAndBadWaves)
{
    // Two samples of two bytes each, hence the length of 4. The good waves and the wave with the
    // unknown name share it, so only the name can make that one fail.
    const wchar_t* const payload = L"<Encoding code=\"0\"/><BytePerData>2</BytePerData><CountOfData>2</CountOfData>"
                                   L"<Data start=\"0\" length=\"4\">1,2</Data>";
    const std::wstring text =
        std::wstring(L"<WaveInfo><LeadCount>6</LeadCount><SamplingRate>500</SamplingRate>"
                     L"<UserGain limb=\"7\" chest=\"5\"/><Filter><Muscle>on</Muscle><Baseline>On</Baseline></Filter>") +
        L"<WaveData><Name>v5</Name><LeadFault>y</LeadFault>" + payload + L"</WaveData>" +
        L"<WaveData><Name>V10</Name>" + payload + L"</WaveData>" +
        L"<WaveData><Name>avr</Name><LeadFault>n</LeadFault>" + payload + L"</WaveData>" +
        L"<WaveData><Name>I</Name><BytePerData>1</BytePerData><CountOfData>4</CountOfData>"
        L"<Data start=\"0\" length=\"4\">1,2,3,4</Data></WaveData>" +
        L"<WaveData><Name>II</Name><BytePerData>4</BytePerData><CountOfData>2</CountOfData>"
        L"<Data start=\"0\" length=\"8\">1,2</Data></WaveData>" +
        L"<WaveData><Name>III</Name><BytePerData>2</BytePerData><CountOfData>900000</CountOfData>"
        L"<Data start=\"0\" length=\"4\">1,2</Data></WaveData></WaveInfo>";
    VyxXml xml;
    VyxREWaveInfo info;
    // Unusable waves do not fail the recording: the read reports 1 although the slots of I, II and
    // III end up cleared.
    ASSERT_EQ(ReadInfo(info, xml, text.c_str()), 1);
    // A limb gain of 7 is not among the known ones and becomes 10, while the chest gain of 5 is
    // kept.
    EXPECT_EQ(info.nLimbGain, VYX_ECG_GAIN_10);
    EXPECT_EQ(info.nChestGain, VYX_ECG_GAIN_5);
    // The filter switches are compared with case, so "on" does not count as "On". Lead names are
    // not: "v5" and "avr" find their slots.
    EXPECT_FALSE(info.FilterInfo.bMuscle);
    EXPECT_TRUE(info.FilterInfo.bBaseline);
    ASSERT_NE(info.Waves[VYX_ECG_LEAD_V5].GetWave(), nullptr);
    EXPECT_EQ(info.Waves[VYX_ECG_LEAD_V5].GetWave()[1], 2);
    // The short form "y" counts as a fault just as the written "Yes" does.
    EXPECT_TRUE(info.Waves[VYX_ECG_LEAD_V5].bLeadFault);
    EXPECT_FALSE(info.Waves[VYX_ECG_LEAD_AVR].bLeadFault);
    // Other widths and counts beyond the text leave their slots cleared, with an entry in the log.
    for (const VYX_ECG_LEAD lead : {VYX_ECG_LEAD_I, VYX_ECG_LEAD_II, VYX_ECG_LEAD_III}) {
        EXPECT_EQ(info.Waves[lead].GetWave(), nullptr) << lead;
        EXPECT_EQ(info.Waves[lead].nLead, VYX_ECG_LEAD_NONE) << lead;
    }
    // Read on its own, so that the log holds the entry of this one refusal.
    VyxXml narrow;
    ASSERT_TRUE(narrow.Load2(L"<WaveData><Name>I</Name><BytePerData>1</BytePerData><CountOfData>4</CountOfData>"
                             L"<Data start=\"0\" length=\"4\">1,2,3,4</Data></WaveData>"));
    VyxREWave refused;
    EXPECT_FALSE(refused.ReadFromXML(narrow, narrow.GetNode2(L"WaveData", 0)));
    EXPECT_EQ(refused.GetWave(), nullptr);
    EXPECT_EQ(narrow.GetLogData().nCode, -107);
    EXPECT_EQ(Narrow(narrow.GetLogData().strComment), "BytePerData 1 is not 2");

    // An unknown name read directly is refused with its log entry.
    VyxXml one;
    ASSERT_TRUE(one.Load2((std::wstring(L"<WaveData><Name>V10</Name>") + payload + L"</WaveData>").c_str()));
    VyxREWave wave;
    EXPECT_FALSE(wave.ReadFromXML(one, one.GetNode2(L"WaveData", 0)));
    // A refused name and a refused width carry different codes. One text serves unknown and
    // duplicate names alike.
    EXPECT_EQ(one.GetLogData().nCode, -1000);
    EXPECT_EQ(Narrow(one.GetLogData().strComment), "Unknown or duplicate lead name : V10");

    struct GainCase {
        const wchar_t* text;
        VYX_ECG_GAIN gain;
    };
    // Empty text and an unknown number both fall back to 10.
    for (const GainCase& c : {GainCase{L"2.5", VYX_ECG_GAIN_2_5}, GainCase{L"5", VYX_ECG_GAIN_5},
                              GainCase{L"20", VYX_ECG_GAIN_20}, GainCase{L"", VYX_ECG_GAIN_10},
                              GainCase{L"7", VYX_ECG_GAIN_10}})
        EXPECT_EQ(VyxREWaveInfo::StringToGain(c.text), c.gain);
    // The cast value 9 comes back as "10", the same gain StringToGain falls back to.
    EXPECT_EQ(Narrow(VyxREWaveInfo::GainToString(static_cast<VYX_ECG_GAIN>(9))), "10");
    EXPECT_EQ(Narrow(VyxREWaveInfo::GainToString(VYX_ECG_GAIN_2_5)), "2.5");

    VyxREWave made;
    ASSERT_TRUE(made.AllocWaveEx(VYX_ECG_LEAD_AVR, 500, 4.88, 10));
    EXPECT_EQ(made.GetSampleCount(), 5000);
    EXPECT_EQ(Narrow(made.strLeadName), "aVR");
    // Index 4999 is the last of 500 * 10 samples; a new wave starts at zero up to its end.
    EXPECT_EQ(made.GetWave()[4999], 0);
    // A negative duration is refused before anything changes, so the wave keeps its earlier lead.
    EXPECT_FALSE(made.AllocWaveEx(VYX_ECG_LEAD_I, 500, 1.0, -1));
    EXPECT_EQ(made.nLead, VYX_ECG_LEAD_AVR);
    // Copying gives the new wave a buffer of its own, so changing or freeing one leaves the other
    // intact.
    VyxREWave copy(made);
    EXPECT_NE(copy.GetWave(), made.GetWave());
    EXPECT_EQ(copy.GetSampleCount(), 5000);
    VyxREWaveInfo empty;
    empty.Clear();
    // Without any wave the duration is 0 and not a failure.
    EXPECT_FLOAT_EQ(empty.GetWaveDuration(), 0.0f);
}

TEST(VyxREWaveInfo, OlderLayout)
{
    VyxXml xml;
    // Here the sampling rate and amplitude stand once for the whole recording and have to reach
    // the single waves. The second wave claims 2000000000 samples but holds one; at two bytes each
    // that is 4000000000 bytes, more than a signed 32-bit number can hold.
    ASSERT_TRUE(xml.Load2(L"<WaveInfo><LeadCount>2</LeadCount><SamplingRate>250</SamplingRate><Amplitude>2.5</Amplitude>"
                          L"<WaveData><Name>I</Name><SampleCount>3</SampleCount><Data>5,-6,7</Data></WaveData>"
                          L"<WaveData><Name>II</Name><SampleCount>2000000000</SampleCount><Data>1</Data></WaveData>"
                          L"</WaveInfo>"));
    VyxREWaveInfo info;
    info.Clear();
    ASSERT_TRUE(info.ReadRE1001(xml, xml.GetNode2(L"WaveInfo", 0)));
    ASSERT_NE(info.Waves[0].GetWave(), nullptr);
    EXPECT_EQ(info.Waves[0].GetSampleCount(), 3);
    EXPECT_EQ(info.Waves[0].GetWave()[1], -6);
    EXPECT_EQ(info.Waves[0].nSamplingRate, 250);
    EXPECT_DOUBLE_EQ(info.Waves[0].dAmplitude, 2.5);
    // The impossible count costs only its own wave; the read as a whole still succeeds.
    EXPECT_EQ(info.Waves[1].GetWave(), nullptr);
}
