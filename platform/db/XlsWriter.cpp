/*
 * Turns sheets into the bytes of an .xls file in two layers. WorkbookStream builds the BIFF
 * stream: the globals, the shared strings, then the sheets. The sheets are encoded before the
 * strings are written, because SheetStream is what fills the string table. Globals runs before the
 * sheet offsets are known, so it notes where they belong and WorkbookStream patches them in.
 * XlsWriter::Write then wraps the stream in a compound file: header, data sectors, one directory
 * sector and the allocation table, in that order.
 */
#include "db/XlsWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace db {
namespace {

// The largest record body, without its 4-byte header; SharedStrings starts a new record where this
// would be passed.
constexpr unsigned kMaxRecord = 8224;
// Positions in the list of cell formats that Globals writes: fifteen style entries take 0 to 14,
// then come the plain and the date format. Changing that list means changing these.
constexpr unsigned short kCellXf = 15, kDateXf = 16;
constexpr unsigned kMaxText = 32767;
// The workbook's code page: its texts are UTF-16.
constexpr unsigned kCodePageUtf16 = 1200;
// The compound file's mini-stream cutoff: a stream this long or longer takes whole sectors.
constexpr unsigned kMiniStreamCutoff = 4096;

// A growing byte buffer that writes integers low byte first, as the file format needs, whatever
// the byte order of the host.
class Bytes {
public:
    void U8(unsigned v) { m_data.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v)
    {
        U8(v & 0xff);
        U8((v >> 8) & 0xff);
    }
    void U32(unsigned v)
    {
        U16(v & 0xffff);
        U16(v >> 16);
    }
    // Copies the double as it lies in memory, so unlike the integer writers this relies on a
    // little-endian host.
    void F64(double v)
    {
        unsigned char raw[8];
        std::memcpy(raw, &v, 8);
        m_data.insert(m_data.end(), raw, raw + 8);
    }
    void Wide(const std::u16string& text)
    {
        for (char16_t c : text)
            U16(c);
    }
    void Append(const std::vector<unsigned char>& other) { m_data.insert(m_data.end(), other.begin(), other.end()); }
    // Overwrites four bytes that must already be in the buffer; it does not extend it.
    void Put32(size_t at, unsigned v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + static_cast<size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    }
    size_t Size() const { return m_data.size(); }
    std::vector<unsigned char>& Data() { return m_data; }

private:
    std::vector<unsigned char> m_data;
};

// The length field has 16 bits and counts the body only. Nothing is split here, so the caller must
// keep the body within the record limit.
void Record(Bytes& out, unsigned type, Bytes body)
{
    out.U16(type);
    out.U16(static_cast<unsigned>(body.Size()));
    out.Append(body.Data());
}

// Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00. The length limit therefore counts 16-bit units, not characters.
std::u16string Utf16(const std::wstring& text)
{
    std::u16string out;
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out.size() > kMaxText ? out.substr(0, kMaxText) : out;
}

void Bof(Bytes& out, unsigned kind)
{
    Bytes b;
    b.U16(0x0600);
    b.U16(kind);
    b.U16(0x0DBB);
    b.U16(0x07CC);
    b.U32(0);
    b.U32(0x06);
    Record(out, 0x0809, b);
}

// Font and format are references to the records Globals writes, and the style flag tells a style
// entry from a cell entry.
void Xf(Bytes& out, unsigned font, unsigned format, bool style)
{
    Bytes b;
    b.U16(font);
    b.U16(format);
    b.U16(style ? 0xFFF5 : 0x0001);
    b.U8(0x20);
    b.U8(0);
    b.U8(0);
    b.U8(style ? 0x00 : 0xFC);
    b.U32(0);
    b.U32(0);
    b.U16(0x20C0);
    Record(out, 0x00E0, b);
}

// The shared strings, split over CONTINUE records where a record fills up.
void SharedStrings(Bytes& out, const std::vector<std::u16string>& strings, unsigned total)
{
    std::vector<Bytes> records(1);
    // The first count is of text cells, the second of distinct texts: cells "a", "a" and "b" give
    // 3 and 2.
    records[0].U32(total);
    records[0].U32(static_cast<unsigned>(strings.size()));
    for (const auto& text : strings) {
        // The 3-byte string header and the first character must stay in one record. At 8219 bytes
        // they just fit, since 8219 + 5 = 8224; at 8220 a new record begins.
        if (records.back().Size() + 3 + 2 > kMaxRecord)
            records.emplace_back();
        records.back().U16(static_cast<unsigned>(text.size()));
        records.back().U8(0x01);
        for (size_t i = 0; i < text.size(); ++i) {
            if (records.back().Size() + 2 > kMaxRecord) {
                records.emplace_back();
                records.back().U8(0x01); // the rest of a split string, still 16-bit
            }
            records.back().U16(text[i]);
        }
    }
    for (size_t i = 0; i < records.size(); ++i)
        Record(out, i == 0 ? 0x00FC : 0x003C, records[i]);
}

void CellHeader(Bytes& b, unsigned row, unsigned col, unsigned xf)
{
    b.U16(row);
    b.U16(col);
    b.U16(xf);
}

// The index, strings and total are shared by all sheets, so a text used on two sheets is stored
// once. Returns false when a value cannot be turned into a number.
bool SheetStream(Bytes& out, const Sheet& sheet, std::map<std::u16string, unsigned>& index,
                 std::vector<std::u16string>& strings, unsigned& total)
{
    Bof(out, 0x0010);
    unsigned rows = 0, cols = 0;
    for (const auto& [at, value] : sheet.cells) {
        // The bounds are one past the last used row and column: a last cell at (9, 2) gives 10 and
        // 3, and an empty sheet gives zeros.
        rows = std::max(rows, at.first + 1);
        cols = std::max(cols, at.second + 1);
    }
    Bytes dim;
    dim.U32(0);
    dim.U32(rows);
    dim.U16(0);
    dim.U16(cols);
    dim.U16(0);
    Record(out, 0x0200, dim);
    // The map is ordered by row and then column, so the cell records come out in that order
    // without sorting.
    for (const auto& [at, value] : sheet.cells) {
        Bytes b;
        CellHeader(b, at.first, at.second, value.vt == VT_DATE ? kDateXf : kCellXf);
        if (value.vt == VT_BSTR) {
            const std::u16string text = Utf16(value.bstrVal ? value.bstrVal : L"");
            auto found = index.find(text);
            if (found == index.end()) {
                // The number is the size of the list before the text is added, which is the
                // position it then takes.
                found = index.emplace(text, static_cast<unsigned>(strings.size())).first;
                strings.push_back(text);
            }
            // Counted for repeated texts too, since this is the number of references and not of
            // strings.
            ++total;
            b.U32(found->second);
            Record(out, 0x00FD, b);
        } else if (value.vt == VT_BOOL) {
            b.U8(value.boolVal ? 1 : 0);
            b.U8(0);
            Record(out, 0x0205, b);
        } else if (value.vt != VT_EMPTY && value.vt != VT_NULL) {
            // Dates come this way as well: noon on 1 January 2000 is stored as 36526.5, and only
            // the format chosen in the cell header makes it show as a date. Empty and null cells
            // get no record.
            VARIANT real;
            VariantInit(&real);
            if (FAILED(VariantChangeType(&real, &value, 0, VT_R8)))
                return false;
            b.F64(real.dblVal);
            Record(out, 0x0203, b);
        }
    }
    Bytes window;
    window.U16(0x06B6);
    for (int i = 0; i < 2; ++i)
        window.U16(0);
    window.U16(0x40);
    for (int i = 0; i < 3; ++i)
        window.U16(0);
    window.U32(0);
    Record(out, 0x023E, window);
    Record(out, 0x000A, Bytes());
    return true;
}

// Adds one position to sheetOffsetAt per sheet, in sheet order; WorkbookStream pairs them by
// index.
void Globals(Bytes& out, const std::vector<Sheet>& sheets, std::vector<size_t>& sheetOffsetAt)
{
    Bof(out, 0x0005);
    Bytes codepage;
    codepage.U16(kCodePageUtf16);
    Record(out, 0x0042, codepage);
    Bytes window;
    for (unsigned v : {0u, 0u, 0x4000u, 0x2000u, 0x38u, 0u, 0u, 1u, 0x258u})
        window.U16(v);
    Record(out, 0x003D, window);
    Bytes datemode;
    datemode.U16(0);
    Record(out, 0x0022, datemode);
    for (int i = 0; i < 4; ++i) { // font 4 does not exist in the format: four fonts serve
        Bytes font;
        for (unsigned v : {200u, 0u, 0x7FFFu, 400u, 0u})
            font.U16(v);
        for (int j = 0; j < 4; ++j)
            font.U8(0);
        font.U8(5);
        font.U8(0);
        for (char c : std::string("Arial"))
            font.U8(static_cast<unsigned char>(c));
        Record(out, 0x0031, font);
    }
    Bytes format;
    // This number ties the date pattern to the last cell format below, which refers to it.
    format.U16(164);
    const std::u16string dateFormat = u"yyyy-mm-dd hh:mm:ss";
    format.U16(static_cast<unsigned>(dateFormat.size()));
    format.U8(0x01);
    format.Wide(dateFormat);
    Record(out, 0x041E, format);
    // The order and number of these calls fix the positions that kCellXf and kDateXf stand for.
    for (int i = 0; i < 15; ++i)
        Xf(out, 0, 0, true);
    Xf(out, 0, 0, false);
    Xf(out, 0, 164, false);
    Bytes style;
    style.U16(0x8000);
    style.U8(0);
    style.U8(0xFF);
    Record(out, 0x0293, style);
    for (const auto& sheet : sheets) {
        Bytes b;
        b.U32(0); // filled in once the sheet's offset is known
        b.U8(0);
        b.U8(0);
        // The format allows a sheet name 31 characters, so a longer one is cut.
        const std::u16string name = Utf16(sheet.name).substr(0, 31);
        b.U8(static_cast<unsigned>(name.size()));
        b.U8(0x01);
        b.Wide(name);
        // Taken before the record is written; the 4 skips its type and length, so the position is
        // that of the offset field at the start of the body.
        sheetOffsetAt.push_back(out.Size() + 4);
        Record(out, 0x0085, b);
    }
}

bool WorkbookStream(const std::vector<Sheet>& sheets, Bytes& stream)
{
    std::vector<size_t> offsetAt;
    Globals(stream, sheets, offsetAt);
    std::map<std::u16string, unsigned> index;
    std::vector<std::u16string> strings;
    unsigned total = 0;
    // Each sheet gets a buffer of its own, because its bytes belong after a string table that is
    // complete only once all sheets are encoded.
    std::vector<Bytes> sheetStreams(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i)
        if (!SheetStream(sheetStreams[i], sheets[i], index, strings, total))
            return false;
    SharedStrings(stream, strings, total);
    Record(stream, 0x000A, Bytes());
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The offset is the stream size just before the sheet is appended, counted from the start
        // of the stream and not of the file.
        stream.Put32(offsetAt[i], static_cast<unsigned>(stream.Size()));
        stream.Append(sheetStreams[i].Data());
    }
    return true;
}

constexpr unsigned kEndOfChain = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;

// Writes exactly 128 bytes: 64 for the name, fixed fields, zeros up to 116, and three last
// numbers. The name must leave room for a terminating zero within its 64 bytes.
void DirectoryEntry(Bytes& out, const std::u16string& name, unsigned type, unsigned child, unsigned start,
                    unsigned size)
{
    const size_t begin = out.Size();
    out.Wide(name);
    while (out.Size() - begin < 64)
        out.U8(0);
    // The length is in bytes and includes the terminating zero: "Workbook" gives (8 + 1) * 2 = 18.
    // An unused entry has length 0.
    out.U16(name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    out.U8(type);
    out.U8(1);
    out.U32(kFree);
    out.U32(kFree);
    out.U32(child);
    while (out.Size() - begin < 116)
        out.U8(0);
    out.U32(start);
    out.U32(size);
    out.U32(0);
}

} // namespace

bool XlsWriter::Write(const std::vector<Sheet>& sheets, std::vector<unsigned char>& file)
{
    Bytes stream;
    if (!WorkbookStream(sheets, stream))
        return false;
    // Below the mini-stream cut-off a stream would have to live in the mini stream; padding
    // the workbook stream keeps it in ordinary sectors, as other writers do.
    while (stream.Size() < 4096)
        stream.U8(0);
    // Rounds up to whole sectors: 4096 bytes take 8, and 4097 take 9.
    const unsigned dataSectors = static_cast<unsigned>((stream.Size() + 511) / 512);
    unsigned fatSectors = 1;
    // One table sector describes 128 sectors and must cover the data, the directory and the table
    // itself. With 127 data sectors one is too few, as 129 entries are needed, so two are used.
    while (fatSectors * 128 < dataSectors + 1 + fatSectors)
        ++fatSectors;
    // The header has room for the numbers of 109 table sectors, which limits the whole file to
    // about 7 MB.
    if (fatSectors > 109)
        return false;
    Bytes out;
    for (unsigned v : {0xE011CFD0u, 0xE11AB1A1u})
        out.U32(v);
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    for (unsigned v : {0x003Eu, 0x0003u, 0xFFFEu, 9u, 6u})
        out.U16(v);
    for (int i = 0; i < 6; ++i)
        out.U8(0);
    out.U32(0);
    out.U32(fatSectors);
    out.U32(dataSectors); // the directory follows the data
    out.U32(0);
    out.U32(kMiniStreamCutoff);
    out.U32(kEndOfChain);
    out.U32(0);
    out.U32(kEndOfChain);
    out.U32(0);
    // Lists where the table sectors lie, right after the data and the one directory sector; the
    // other slots are marked free.
    for (unsigned i = 0; i < 109; ++i)
        out.U32(i < fatSectors ? dataSectors + 1 + i : kFree);
    out.Append(stream.Data());
    // The header is exactly 512 bytes, so filling the output up to a sector boundary also fills
    // the last data sector.
    while (out.Size() % 512)
        out.U8(0);
    // The root points to entry 1, the workbook stream, which starts at sector 0. Two unused
    // entries fill up the directory sector.
    DirectoryEntry(out, u"Root Entry", 5, 1, kEndOfChain, 0);
    DirectoryEntry(out, u"Workbook", 2, kFree, 0, static_cast<unsigned>(stream.Size()));
    DirectoryEntry(out, u"", 0, kFree, 0, 0);
    DirectoryEntry(out, u"", 0, kFree, 0, 0);
    // Each data sector names the next one. With 8 data sectors, 0 to 6 point onward, 7 ends the
    // stream, 8 is the directory with a chain of its own, 9 is the table, and the rest are free.
    for (unsigned s = 0; s < fatSectors * 128; ++s) {
        if (s + 1 < dataSectors)
            out.U32(s + 1);
        else if (s + 1 == dataSectors || s == dataSectors)
            out.U32(kEndOfChain);
        else if (s < dataSectors + 1 + fatSectors)
            out.U32(kFatSector);
        else
            out.U32(kFree);
    }
    // The caller's vector is replaced only here, so a failed write leaves it as it was.
    file = std::move(out.Data());
    return true;
}

} // namespace db
