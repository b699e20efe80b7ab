// The text-file reader (8-bit and UTF-16 files, line ends, the file dialog) and the two
// XML readers of node texts and answer statuses.
#include "Marnoc/StdioFileEx.h"
#include "Marnoc/TextFile.h"
#include "Marnoc/WLXmlReaders.h"

#include "MediumFixture.h"

#include "base/Exception.h"
#include "ui/FileDialog.h"

#include <filesystem>
#include <fstream>

using namespace marnoctest;

namespace {

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string path = ScratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

CString Path(const std::string& path)
{
    return CString(path.c_str());
}

} // namespace

TEST(TextFileTest, FilesReadLineByLineWithTheLineEnd)
{
    struct FileCase {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    const FileCase cases[] = {
        {"utf16.txt", Utf16(u"a\r\nb\r\n"), L"a|b|"},
        {"utf16-nonlatin.txt", Utf16(u"\u00e9t\u00e9\r\n\u4e2d"), L"\u00e9t\u00e9|\u4e2d|"},
        {"last-line.txt", "first\r\nlast", L"first|last|"},
        {"unix.txt", "one\ntwo\n", L"one|two|"},
        {"latin.txt", "caf\xe9\x80\r\n", L"caf\u00e9\u0080|"},
        {"lone-cr.txt", "a\rb\r\n", L"a\rb|"},
        {"empty.txt", "", L""},
        {"mark-only.txt", "\xFF\xFE", L""},
    };
    for (const FileCase& item : cases) {
        CTextFile reader(L"txt", L"|");
        CString text = L"stale";
        EXPECT_EQ(reader.ReadTextFile(Path(WriteBytes(item.name, item.bytes)), text), 1) << item.name;
        EXPECT_EQ(text.str(), item.text) << item.name;
        EXPECT_TRUE(reader.GetErrorText().IsEmpty());
    }
}

TEST(TextFileTest, OnlyTextReadsLookForTheMark)
{
    const std::string path = WriteBytes("marked.txt", Utf16(u"x"));
    CStdioFileEx text;
    ASSERT_TRUE(text.Open(Path(path), CFile::modeRead | CFile::typeText));
    EXPECT_TRUE(text.IsUnicode());
    EXPECT_EQ(text.GetOpenFlags() & CFile::typeBinary, static_cast<UINT>(CFile::typeBinary));
    CStdioFileEx binary;
    ASSERT_TRUE(binary.Open(Path(path), CFile::modeRead | CFile::typeBinary));
    EXPECT_FALSE(binary.IsUnicode());
    EXPECT_THROW(binary.SetFilePath(nullptr), CInvalidArgException);
    binary.SetFilePath(L"/elsewhere.txt");
    EXPECT_EQ(binary.GetFilePath(), CString(L"/elsewhere.txt"));
}

TEST(TextFileTest, MissingFileGivesTheSystemsMessage)
{
    CTextFile reader(L"rtf", L"\n");
    CString text;
    EXPECT_EQ(reader.ReadTextFile(Path(ScratchPath("no-such-file.rtf")), text), 0);
    EXPECT_NE(reader.GetErrorText().Find(L"could not be located"), -1) << reader.GetErrorText().GetString();
    EXPECT_TRUE(text.IsEmpty());
}

TEST(TextFileTest, EmptyPathAsksTheUser)
{
    const std::string chosen = WriteBytes("chosen.rtf", "{\\rtf1}\r\n");
    struct Seen {
        std::string path;
        CString filter;
        int answer;
    } seen{chosen, CString(), IDOK};
    SetFileDialogHook(
        [](CFileDialog& dialog, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->filter = dialog.GetFilter();
            dialog.SetPathName(CString(s->path.c_str()));
            return s->answer;
        },
        &seen);
    CTextFile reader(L"rtf", L"\r\n");
    CString text;
    EXPECT_EQ(reader.ReadTextFile(CString(), text), 1);
    EXPECT_EQ(text, CString(L"{\\rtf1}\r\n"));
    EXPECT_EQ(seen.filter, CString(L"rtf-files (*.rtf)|*.rtf|All Files (*.*)|*.*||"));

    seen.answer = IDCANCEL;
    EXPECT_EQ(reader.ReadTextFile(CString(), text), 0);
    EXPECT_TRUE(reader.GetErrorText().IsEmpty());
    CTextFile plain(CString(), L"\n");
    CString path;
    seen.answer = IDOK;
    EXPECT_TRUE(plain.GetFilename(TRUE, path));
    EXPECT_TRUE(seen.filter.IsEmpty());
    SetFileDialogHook(nullptr, nullptr);
}

TEST(XmlReadersTest, ResponseStatusAndNodeTexts)
{
    struct StatusCase {
        const char* xml;
        int status;
    };
    const StatusCase cases[] = {
        {"<worklist><response STATUS='SUCCESS'/></worklist>", 0},
        {"<worklist><response status='success'/></worklist>", 2},
        {"<worklist><!-- note --><response status='CANCEL'/></worklist>", 1},
        {"<worklist><response status='FAIL'/></worklist>", 2},
        {"<worklist><response/></worklist>", 2},
        {"<worklist/>", 2},
        {"<other/>", 2},
    };
    for (const StatusCase& item : cases)
        EXPECT_EQ(GetResponseStatus(Parse(item.xml), L"worklist"), item.status) << item.xml;
    EXPECT_EQ(GetResponseStatus(IXMLDOMNodePtr(), L"worklist"), 2);
    EXPECT_EQ(GetResponseStatus(Parse("<worklist/>"), L"[bad xpath"), 2);

    IXMLDOMDocumentPtr document = Parse("<a><b>text</b><c/></a>");
    CString text = L"old";
    EXPECT_EQ(GetNonEmptyNodeText(document, L"a/b", text), 1);
    EXPECT_EQ(text, CString(L"text"));
    EXPECT_EQ(GetNonEmptyNodeText(document, L"a/c", text), 0);
    EXPECT_TRUE(text.IsEmpty());
    text = L"old";
    EXPECT_EQ(GetNonEmptyNodeText(document, L"a/d", text), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(GetNonEmptyNodeText(IXMLDOMNodePtr(), L"a", text), 0);
    EXPECT_EQ(GetNonEmptyNodeText(document, L"[bad", text), 0);
}
