// Sample payloads: CSV blocks read back by numpy, Base64 and HEX made by Python's own
// encoders, byte orders, and payloads that lie about their size.
#include "FeyrunTestKit.h"

#include "xmldata/VyxXMLBinary.h"

#include "utility/VyxXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;
using feyruntest::Narrow;
using feyruntest::Wide;

namespace {

// Deriving from the payload class gives the tests direct access to its buffer and counters, so
// samples can be put in and compared without going through XML.
class Samples : public VyxXMLBinary {
public:
    // The buffer is sized in bytes but counted in samples, and both must agree with the sample
    // width: 12000 values take 24000 bytes at 2 bytes each. Allocation comes first because the
    // copy writes into the new buffer.
    void Set16(const std::vector<int16_t>& values)
    {
        AllocBinary(static_cast<unsigned long>(values.size() * 2));
        std::memcpy(m_pBinary.get(), values.data(), values.size() * 2);
        m_nCountOfData = static_cast<int>(values.size());
        m_nBytePerData = 2;
    }
    std::vector<int16_t> Get16() const
    {
        // The byte length is halved to get the number of samples. Without a buffer the copy is
        // skipped, so a payload of length 0 gives an empty vector, which the refused cases below
        // rely on.
        std::vector<int16_t> values(static_cast<size_t>(m_nBinaryLength) / 2);
        if (m_pBinary)
            std::memcpy(values.data(), m_pBinary.get(), values.size() * 2);
        return values;
    }
    void SetEncoding(int encoding, int bigEndian)
    {
        m_nEncoding = encoding;
        m_bBigEndian = bigEndian;
    }
    int Length() const { return m_nBinaryLength; }
};

std::vector<int16_t> Wave(int count)
{
    std::vector<int16_t> values(static_cast<size_t>(count));
    // Spreads the values over the whole 16-bit range: i = 0 gives -32768, i = 1 gives -24849, and
    // i = 9 wraps past 65536 to give -27033. Because 7919 is odd, no value repeats within 65536
    // samples, so a misplaced block cannot go unnoticed. The product fits an int for the counts
    // used here.
    for (int i = 0; i < count; ++i)
        values[static_cast<size_t>(i)] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    return values;
}

// A document of one "Wave" element holding the payload.
bool WriteWave(Samples& samples, const fs::path& path)
{
    VyxXml xml;
    // The steps depend on each other and stop at the first failure: the root must exist before the
    // payload can be written into it, and nothing is saved if the payload was refused.
    return xml.New() && xml.CreateRoot2(L"Wave") && samples.WriteToXML(xml, xml.GetNode2(L"Wave", 0)) &&
           xml.SaveAs(Wide(path));
}

int ReadWave(Samples& samples, const fs::path& path)
{
    VyxXml xml;
    // Returns -1 when the document itself cannot be opened, to keep that apart from the 0 of a
    // payload that was refused.
    if (!xml.Open(Wide(path)))
        return -1;
    return samples.ReadFromXML(xml, xml.GetNode2(L"Wave", 0));
}

int ReadText(Samples& samples, const wchar_t* text)
{
    VyxXml xml;
    if (!xml.Load2(text))
        return -1;
    return samples.ReadFromXML(xml, xml.GetNode2(L"Wave", 0));
}

void WriteRaw(const fs::path& path, const std::vector<int16_t>& values)
{
    // Writes the samples in the machine's own byte order. The Python scripts read the file as
    // '<i2', so the comparison needs a little-endian machine.
    feyruntest::WriteFile(path, std::string(reinterpret_cast<const char*>(values.data()), values.size() * 2));
}

} // namespace

TEST(FeyrunBinary, CsvBlocksReadBackByNumpy)
{
    const fs::path dir = feyruntest::Scratch("csv_blocks");
    const std::vector<int16_t> wave = Wave(12000);
    Samples samples;
    samples.Set16(wave);
    ASSERT_TRUE(WriteWave(samples, dir / "w.xml"));
    EXPECT_EQ(feyruntest::XmlLint(dir / "w.xml"), 0);
    // The start and length attributes count bytes, not samples. 12000 samples are 24000 bytes, cut
    // into blocks of 10000, which gives two full blocks of 5000 samples and a last one of 4000
    // bytes.
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "count(/Wave/Data)"), "3");
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "concat(/Wave/Data[1]/@start,\" \",/Wave/Data[2]/@start,\" \","
                                               "/Wave/Data[3]/@start)"),
              "0 10000 20000");
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "concat(/Wave/Data[1]/@length,\" \",/Wave/Data[2]/@length,\" \","
                                               "/Wave/Data[3]/@length)"),
              "10000 10000 4000");
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "concat(/Wave/Encoding,\"/\",/Wave/Encoding/@code,\"/\",/Wave/ByteOrder,"
                                               "\"/\",/Wave/BytePerData,\"/\",/Wave/CountOfData)"),
              "CSV/0/Little Endian/2/12000");
    WriteRaw(dir / "wave.raw", wave);
    // numpy joins the blocks in document order and compares them with the raw file. Parsing as
    // int64 keeps a value outside 16 bits from wrapping into a false match, and the shape is
    // checked before the values.
    const std::string check = feyruntest::Python(
        dir, "import numpy as np\nfrom lxml import etree\n"
             "root = etree.parse('" + (dir / "w.xml").string() + "').getroot()\n"
             "got = np.concatenate([np.array(d.text.split(','), dtype=np.int64) for d in root.findall('Data')])\n"
             "want = np.fromfile('" + (dir / "wave.raw").string() + "', dtype='<i2')\n"
             "print('OK' if got.shape == want.shape and (got == want).all() else 'DIFF')\n");
    EXPECT_EQ(check, "OK");

    Samples back;
    // The class must also read its own output back to the same samples, not just satisfy numpy.
    ASSERT_EQ(ReadWave(back, dir / "w.xml"), 1);
    EXPECT_EQ(back.Get16(), wave);
}

TEST(FeyrunBinary, SeparatedValues)
{
    const int16_t three[] = {-1, 0, 300};
    CString text;
    ASSERT_TRUE(VyxXMLBinary::EncodeSeparateValue(text, L",", reinterpret_cast<const unsigned char*>(three), 2, 3, 0));
    EXPECT_EQ(Narrow(text), "-1,0,300");
    // The count decides how much is read: the same buffer with a count of 1 gives only the first
    // value and replaces the earlier text.
    ASSERT_TRUE(VyxXMLBinary::EncodeSeparateValue(text, L",", reinterpret_cast<const unsigned char*>(three), 2, 1, 0));
    EXPECT_EQ(Narrow(text), "-1");
    // A width of 3 bytes is refused, and the text is emptied rather than left at the "-1" of the
    // call before.
    EXPECT_FALSE(VyxXMLBinary::EncodeSeparateValue(text, L",", reinterpret_cast<const unsigned char*>(three), 3, 1, 0));
    EXPECT_EQ(Narrow(text), "");
    // The first value does not fit 16 bits and the second is the largest 32-bit one, so reading at
    // the wrong width would show.
    const int32_t wide[] = {-70000, 2147483647};
    ASSERT_TRUE(VyxXMLBinary::EncodeSeparateValue(text, L";", reinterpret_cast<const unsigned char*>(wide), 4, 2, 0));
    EXPECT_EQ(Narrow(text), "-70000;2147483647");

    // The array starts at 9 so that untouched slots can be seen. The empty field in "1,,2" uses up
    // no slot: 2 lands in the second place and the third keeps its 9.
    int16_t out[3] = {9, 9, 9};
    ASSERT_TRUE(VyxXMLBinary::DecodeSeparateValue(L"1,,2", L",", reinterpret_cast<unsigned char*>(out), 2, 3));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 9);
    int8_t bytes[2] = {};
    // A leading space before a number is accepted. The field "x" is no number, and its slot ends
    // as 0, which is also its starting value.
    ASSERT_TRUE(VyxXMLBinary::DecodeSeparateValue(L" -5, x", L",", reinterpret_cast<unsigned char*>(bytes), 1, 2));
    EXPECT_EQ(bytes[0], -5);
    EXPECT_EQ(bytes[1], 0);
}

TEST(FeyrunBinary, Base64AndHexFromPython)
{
    const fs::path dir = feyruntest::Scratch("base64_hex");
    // 7000 samples make 14000 bytes, which the script cuts into blocks of 6000, 6000 and 2000. The
    // length attribute gives the decoded size: a block of 6000 bytes is 8000 characters of Base64
    // or 12000 of HEX.
    const std::vector<int16_t> wave = Wave(7000);
    WriteRaw(dir / "wave.raw", wave);
    // Blocks of 3000 samples, little and big endian, Base64 and HEX.
    const std::string made = feyruntest::Python(
        dir, "import numpy as np, base64, binascii\n"
             "a = np.fromfile('" + (dir / "wave.raw").string() + "', dtype='<i2')\n"
             "for code, name, enc in ((1, 'Base64', lambda b: base64.b64encode(b).decode()),"
             " (2, 'HEX', lambda b: binascii.hexlify(b).decode())):\n"
             "  for order, dt in ((0, '<i2'), (1, '>i2')):\n"
             "    raw = a.astype(dt).tobytes()\n"
             "    blocks = ''.join('<Data start=\"%d\" length=\"%d\">%s</Data>' % (s, len(raw[s:s+6000]), enc(raw[s:s+6000]))"
             " for s in range(0, len(raw), 6000))\n"
             "    open('" + dir.string() + "/%s_%d.xml' % (name, order), 'w').write('<Wave><Encoding code=\"%d\">%s</Encoding>"
             "<ByteOrder code=\"%d\"/><BytePerData>2</BytePerData><CountOfData>%d</CountOfData>%s</Wave>'"
             " % (code, name, order, len(a), blocks))\n"
             "print('made')\n");
    // The script prints this word last, so a script that broke off stops the test here and is not
    // taken for a reading error.
    ASSERT_EQ(made, "made");
    // The four files hold the same wave, so whatever the encoding and byte order, reading must end
    // in the same samples in memory.
    for (const char* name : {"Base64_0.xml", "Base64_1.xml", "HEX_0.xml", "HEX_1.xml"}) {
        Samples samples;
        ASSERT_EQ(ReadWave(samples, dir / name), 1) << name;
        EXPECT_EQ(samples.Get16(), wave) << name;

        // Written again in its own encoding and order, Python decodes the same values.
        ASSERT_TRUE(WriteWave(samples, dir / (std::string("again_") + name)));
        // The script takes the decoder and the byte order from the written file itself, so the
        // attributes have to match the data as well.
        const std::string check = feyruntest::Python(
            dir, "import numpy as np, base64, binascii\nfrom lxml import etree\n"
                 "root = etree.parse('" + (dir / (std::string("again_") + name)).string() + "').getroot()\n"
                 "code = int(root.find('Encoding').get('code'))\n"
                 "dt = '>i2' if root.find('ByteOrder').get('code') == '1' else '<i2'\n"
                 "dec = base64.b64decode if code == 1 else binascii.unhexlify\n"
                 "got = np.frombuffer(b''.join(dec(d.text) for d in root.findall('Data')), dtype=dt)\n"
                 "want = np.fromfile('" + (dir / "wave.raw").string() + "', dtype='<i2')\n"
                 "print('OK' if (got.astype(np.int64) == want).all() else 'DIFF')\n");
        EXPECT_EQ(check, "OK") << name;
    }
}

TEST(FeyrunBinary, BigEndianCsvKeepsItsValues)
{
    const fs::path dir = feyruntest::Scratch("big_endian_csv");
    Samples samples;
    // In CSV the numbers are text, so the byte order must not be applied to them: swapping the
    // bytes would turn 1 into 256 and -2 into -257.
    ASSERT_EQ(ReadText(samples, L"<Wave><Encoding code=\"0\">CSV</Encoding><ByteOrder code=\"1\">Big Endian</ByteOrder>"
                                L"<BytePerData>2</BytePerData><CountOfData>3</CountOfData>"
                                L"<Data start=\"0\" length=\"6\">1,-2,300</Data></Wave>"),
              1);
    EXPECT_EQ(samples.Get16(), (std::vector<int16_t>{1, -2, 300}));
    ASSERT_TRUE(WriteWave(samples, dir / "w.xml"));
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "string(/Wave/Data)"), "1,-2,300");
    // The big-endian mark survives the round trip even though it does not change the CSV text.
    EXPECT_EQ(feyruntest::XPath(dir / "w.xml", "string(/Wave/ByteOrder/@code)"), "1");
}

TEST(FeyrunBinary, PayloadsThatLie)
{
    struct Case {
        const char* what;
        const wchar_t* xml;
        // The expected return value of the read; samples is what the buffer must hold afterwards,
        // and it is empty when the payload is refused.
        int result;
        std::vector<int16_t> samples;
    };
    // Sizes that cannot be right refuse the payload: 1073741824 samples of 4 bytes are 4294967296
    // bytes, beyond an int and 0 if cut to 32 bits. A bad block is only skipped and its samples
    // stay 0. With 4 samples the buffer has 8 bytes: a block at -2 starts before it, one at 6 with
    // length 4 would end at 10, and a negative length is passed over. The block at 2 fills bytes 2
    // to 5 with 5 and 6 and drops the surplus 9, giving 0, 5, 6, 0.
    const Case cases[] = {
        {"no samples", L"<Wave><BytePerData>2</BytePerData><CountOfData>0</CountOfData></Wave>", 0, {}},
        {"three bytes a sample",
         L"<Wave><BytePerData>3</BytePerData><CountOfData>2</CountOfData><Data start=\"0\" length=\"6\">1,2</Data></Wave>",
         0, {}},
        {"a count no text can carry",
         L"<Wave><BytePerData>2</BytePerData><CountOfData>2000000000</CountOfData>"
         L"<Data start=\"0\" length=\"4\">1,2</Data></Wave>",
         0, {}},
        {"bytes beyond an int",
         L"<Wave><BytePerData>4</BytePerData><CountOfData>1073741824</CountOfData></Wave>", 0, {}},
        {"blocks outside the buffer are skipped",
         L"<Wave><BytePerData>2</BytePerData><CountOfData>4</CountOfData>"
         L"<Data start=\"-2\" length=\"4\">7,7</Data><Data start=\"6\" length=\"4\">8,8</Data>"
         L"<Data start=\"2\" length=\"4\">5,6,9</Data><Data start=\"0\" length=\"-2\">4</Data></Wave>",
         1, {0, 5, 6, 0}},
        {"malformed Base64 is skipped",
         L"<Wave><Encoding code=\"1\"/><BytePerData>2</BytePerData><CountOfData>2</CountOfData>"
         L"<Data start=\"0\" length=\"4\">!!!!</Data></Wave>",
         1, {0, 0}},
        {"odd HEX is skipped",
         L"<Wave><Encoding code=\"2\"/><BytePerData>2</BytePerData><CountOfData>2</CountOfData>"
         L"<Data start=\"0\" length=\"4\">010203040</Data></Wave>",
         1, {0, 0}},
        {"an unknown encoding reads as CSV",
         L"<Wave><Encoding code=\"7\"/><BytePerData>2</BytePerData><CountOfData>2</CountOfData>"
         L"<Data start=\"0\" length=\"4\">3,4</Data></Wave>",
         1, {3, 4}},
    };
    for (const Case& c : cases) {
        Samples samples;
        EXPECT_EQ(ReadText(samples, c.xml), c.result) << c.what;
        EXPECT_EQ(samples.Get16(), c.samples) << c.what;
        // A refused payload must also report itself as not valid, so callers who missed the return
        // value can still tell.
        if (!c.result) {
            EXPECT_FALSE(samples.IsValid()) << c.what;
        }
    }

    // Copies own their buffers.
    Samples one;
    one.Set16({1, 2});
    Samples two(one);
    // Refilling the first object with a shorter payload would change or free a shared buffer; the
    // copy must still hold both of its samples.
    one.Set16({3});
    EXPECT_EQ(two.Get16(), (std::vector<int16_t>{1, 2}));
}
