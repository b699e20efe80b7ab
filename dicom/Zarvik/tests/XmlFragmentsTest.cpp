/*
 * These tests cover the text pieces of the XML form without a DICOM object: base64 reading, the
 * binary writer's line layout, and the tag and VR texts. The writer tests feed generated bytes
 * through WriteInPieces, which builds a small DOM document, and compare the element's text with
 * what base::Base64Encode or the lenient reader gives.
 */
#include "Zarvik/LenientBase64.h"
#include "base/Base64.h"
#include "Zarvik/DcmXMLBinaryWriter.h"
#include "Zarvik/XmlTagText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The step 37 is odd, so 256 consecutive bytes are all different, and a lost, doubled or swapped
// piece changes the result.
std::vector<std::uint8_t> Bytes(size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return v;
}

// Cuts are limited to the data size and sorted, so n cuts make n + 1 writes. The first write
// carries the first flag and the final one the last flag; without cuts one write carries both.
// Equal cuts, or a cut at either end, make empty writes, which the writer has to accept.
CString WriteInPieces(const std::vector<std::uint8_t>& data, const std::vector<size_t>& cuts)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr value = doc->appendChild(doc->createElement(L"Value"));
    CDcmXMLBinaryWriter writer(doc, value);
    std::vector<size_t> sorted = cuts;
    for (size_t& cut : sorted)
        cut = std::min(cut, data.size());
    std::sort(sorted.begin(), sorted.end());
    size_t start = 0;
    for (size_t i = 0; i <= sorted.size(); ++i) {
        const size_t end = i < sorted.size() ? sorted[i] : data.size();
        writer.Write(data.data() + start, end - start, i == 0, i == sorted.size());
        start = end;
    }
    return value->Gettext();
}

} // namespace

TEST(LenientBase64, ReadsWhatTheWriterWritesAndToleratesTheRest)
{
    const struct { const char* plain; const char* coded; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.plain);
        // The encoder is checked against the known text first, so a later mismatch points to the
        // decoder.
        EXPECT_EQ(CString(base::Base64Encode(p, std::strlen(c.plain))), CString(c.coded));
        const std::vector<std::uint8_t> back = zarvik::DecodeBase64Lenient(CString(c.coded).str());
        EXPECT_EQ(std::string(back.begin(), back.end()), c.plain);
    }
    const std::vector<std::uint8_t> spaced = zarvik::DecodeBase64Lenient(L"\r\nZm9v\r\n YmFy\r\n");
    EXPECT_EQ(std::string(spaced.begin(), spaced.end()), "foobar");
    EXPECT_EQ(zarvik::DecodeBase64Lenient(L"Zm9").size(), 0u);    // incomplete group
    EXPECT_EQ(zarvik::DecodeBase64Lenient(L"!!!!").size(), 3u);   // unknown characters count as 0
    EXPECT_EQ(zarvik::DecodeBase64Lenient(L"====").size(), 0u);
}

TEST(DcmXMLBinaryWriter, LaysOutHundredBytesInTwoLines)
{
    const CString text = WriteInPieces(Bytes(100), {});
    const std::wstring coded = base::Base64Encode(Bytes(100).data(), 100);
    // 100 bytes make 34 groups of four characters, the last one padded, so 136 in all: one line of
    // 80 and one of 56.
    ASSERT_EQ(coded.size(), 136u);
    EXPECT_EQ(text, L"\r\n" + CString(coded.substr(0, 80)) + L"\r\n" + CString(coded.substr(80)) + L"\r\n");
}

TEST(DcmXMLBinaryWriter, PiecesGiveTheSameBase64AsOnePiece)
{
    for (size_t size : {1u, 2u, 5u, 59u, 61u, 200u, 301u}) {
        const std::vector<std::uint8_t> data = Bytes(size);
        CString whole = WriteInPieces(data, {});
        // Size 1 gives cuts 0, 1 and 1, so the only byte stands between empty writes; the larger
        // sizes mostly cut inside a group of three bytes, where the writer must carry bytes over.
        CString split = WriteInPieces(data, {size / 3, size / 3 + 1, size - size / 4});
        // Line breaks are taken out so that only the base64 characters are compared, not where the
        // lines end.
        whole.Remove(L'\r'); whole.Remove(L'\n');
        split.Remove(L'\r'); split.Remove(L'\n');
        EXPECT_EQ(whole, split) << size;
        EXPECT_EQ(zarvik::DecodeBase64Lenient(WriteInPieces(data, {1, size / 2}).str()), data) << size;
    }
}

TEST(DcmXMLBinaryWriter, NoLineIsLongerThanEightyCharacters)
{
    CString text = WriteInPieces(Bytes(1000), {7, 100, 101, 500, 998});
    int start = 0;
    for (CString line = text.Tokenize(L"\r\n", start); !line.IsEmpty(); line = text.Tokenize(L"\r\n", start))
        EXPECT_LE(line.GetLength(), 80);
}

TEST(XmlTagText, FormatsAndParsesTags)
{
    EXPECT_EQ(zarvik::TagText(0x00100010), CString(L"#x00100010"));
    EXPECT_EQ(zarvik::TagText(0x7FE00010), CString(L"#x7FE00010"));
    // The odd cases follow from dropping two characters: "1" is too short and gives 0, and "##x10"
    // leaves "x10", which stops at once. Seven digits after "#x" are read as they stand, without
    // padding.
    const struct { const wchar_t* text; DWORD tag; } cases[] = {
        {L"#x7FE00010", 0x7FE00010}, {L"#x0008005", 0x0008005}, {L"#x00100010zz", 0x00100010},
        {L"#x7fe00010", 0x7FE00010}, {L"xx1048592", 1048592}, {L"#x", 0}, {L"1", 0},
        {L"", 0}, {L"ab12x", 12}, {L"##x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zarvik::ParseTagText(c.text), c.tag) << CStringA(c.text).GetString();
}

TEST(XmlTagText, ClassesOfVRNames)
{
    using zarvik::VRClass;
    for (const wchar_t* name : {L"AE", L"PN", L"FD", L"UI", L"AT", L"."})
        EXPECT_EQ(zarvik::ClassOfVRName(name), VRClass::Text) << CStringA(name).GetString();
    // "pn" is here because the comparison is exact, and "XX" and the empty text because unlisted
    // names fall to binary.
    for (const wchar_t* name : {L"OB", L"OW", L"OF", L"OL", L"UNKNOWN_VR", L"XX", L"pn", L""})
        EXPECT_EQ(zarvik::ClassOfVRName(name), VRClass::Binary) << CStringA(name).GetString();
    EXPECT_EQ(zarvik::ClassOfVRName(L"SQ"), VRClass::Sequence);
}
