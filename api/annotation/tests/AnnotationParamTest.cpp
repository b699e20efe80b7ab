// The 2D and 3D annotation parameters: their ids, and the saved view state's element stream
// and XML forms written, checked by outside readers, read back, and refused when broken.
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render3d/VParamAnnotate3D.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"
#include "base/PtrArray.h"
#include "testkit/TestKit.h"

#include "AnnotationViewFixture.h"
#include "api/annotation/AnnotationParamIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace annotationparamtest {

using namespace annotationviewfixture;
using annotationtestservices::Services;
using Bytes = std::vector<unsigned char>;

// The volume parameter is addressed with "2D" ids as well, so this one helper serves the tests of
// both.
std::uint64_t Id(unsigned int param)
{
    return CVParamIDGen::GenID(L"2D", 0, param, 0);
}

// The first point's x is the mark by which tests tell arrows apart: x = 10 gives the points (10,
// 20) and (40, 40). The caller owns the element until Set releases it or AddElement takes it over.
ANNOTATE_INFO* Arrow(int id, double x, int frame = 0)
{
    ANNOTATE_INFO* element =
        NewElement(annotatekind::kArrow, At(new ANNOTATE_ANNOTATION_ARROW, {{x, 20, 0}, {x + 30, 40, 0}}), id);
    element->frameIndex = frame;
    // As the arrow tool draws it (the reader sets it too).
    element->property.line.lineParam1 = 1;
    return element;
}

ANNOTATE_INFO* Text3D(int id)
{
    auto* record = new ANNOTATE_ANNOTATION;
    record->p[0] = {1.5, 2.5, 3.5};
    record->p[1] = {4, 5, 6};
    record->p[2] = {7, 8, 9};
    record->text = L"Apex";
    return NewElement(annotatekind::kText3D, record, id);
}

// Sets a copy; the caller's element goes.
int Set(IVParameter& param, unsigned int id, ANNOTATE_INFO* element)
{
    // The answer is taken before the element goes. Tests that read points through GetAt afterwards
    // also show that the list holds a record of its own.
    const int answer = param.SetParam(Id(id), element, nullptr);
    CVParamAnnotate2D::ReleaseElement(element);
    return answer;
}

std::string Written(CVParamAnnotate2D& param)
{
    CString text;
    param.ConvertAnnotation2CLOBData(text, 0);
    return std::string(CStringA(text).GetString());
}

Bytes Saved(IVParameter& param)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    param.SaveParam(&agent);
    return file.Data();
}

// The stream after the start tag, as the parameter set hands it over.
int LoadAfterStart(IVParameter& param, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    // LoadParam expects to stand behind the start marker. Without this step it would meet 5833 or
    // 5835 where the count element belongs.
    agent.GetNextTag();
    return param.LoadParam(&agent);
}

// Low byte first, as the Python reader unpacks it: 5833 is 0x16C9 and gives C9 16. The value must
// fit in 16 bits, since the cast drops anything above.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A block whose count and text element are given as they stand (the 3D tags with volume set).
Bytes Block(std::uint32_t count, const Bytes& units, bool volume = false)
{
    // The order is start marker, count element, text element, end marker. A marker is a bare tag
    // of two bytes, an element is a tag, a four-byte length and the value.
    Bytes out;
    Put16(out, volume ? 5835 : 5833);
    Put16(out, volume ? 60000 : 50000);
    Put32(out, 4);
    Put32(out, count);
    Put16(out, volume ? 60001 : 50001);
    // This length is true to the bytes that follow, so only the count can lie here; the caller
    // cuts a block short afterwards.
    Put32(out, static_cast<std::uint32_t>(units.size()));
    out.insert(out.end(), units.begin(), units.end());
    Put16(out, volume ? 5836 : 5834);
    return out;
}

// One 16-bit unit for each character, so "ab" with its terminator is 6 bytes.
Bytes Units(const std::string& text, bool terminated)
{
    Bytes out;
    for (char c : text)
        Put16(out, static_cast<unsigned char>(c));
    if (terminated)
        Put16(out, 0);
    return out;
}

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "annotation_param";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Python's struct reading the elements: "tag:length" per element, markers without a length.
std::string ElementsByStruct(const Bytes& bytes, const std::string& markers)
{
    const std::filesystem::path file = Scratch("stream.bin");
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before Python opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // The script walks the bytes without help from the code under test. A tag in m is printed
    // alone; another is followed by a four-byte length and a value, printed as "tag:length". A
    // value of 4 bytes adds its number, any other that ends in two zero bytes adds ":z", as in
    // "60000:4:1 60001:2:z".
    const std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read();p=0;m={" + markers + "};o=[]\n"
        "while p<len(d):\n"
        " t,=struct.unpack_from('<H',d,p);p+=2\n"
        " if t in m: o.append('%d'%t);continue\n"
        " n,=struct.unpack_from('<I',d,p);p+=4;v=d[p:p+n];p+=n\n"
        " o.append('%d:%d'%(t,n)+(':%d'%struct.unpack('<I',v)[0] if n==4 else '')+(':z' if n!=4 and v[-2:]==b'\\0\\0' else ''))\n"
        "print(' '.join(o))\n";
    const std::filesystem::path py = Scratch("elements.py");
    std::ofstream(py) << script;
    std::string output;
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(py) + " " + testkit::Quote(file), &output), 0)
        << output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// Records that note their end, so that each way an element leaves shows what went with it.
template <typename Record>
struct Noting : Record {
    Noting(std::vector<int>* ends, int mark) : ends(ends), mark(mark) {}
    // This body runs before the base destructor. The expected order 3, 2 therefore means that the
    // shape was freed before the destruction of its graphic record began.
    ~Noting() override { ends->push_back(mark); }
    std::vector<int>* ends;
    int mark;
};

// An arrow (record 1) as element 0, and a point graphic (record 2, shape 3) as element 1.
template <typename Param>
void AddNotingElements(Param& param, std::vector<int>& ends)
{
    // AddElement takes over the element itself, where Set leaves a copy, so the noting records are
    // the ones in the list.
    param.AddElement(NewElement(annotatekind::kArrow, new Noting<ANNOTATE_ANNOTATION_ARROW>(&ends, 1), 0));
    auto* graphic = new Noting<ANNOTATE_GRAPHIC_OBJECT>(&ends, 2);
    graphic->graphicType = 1;
    graphic->shape = new Noting<ANNOTATE_GRAPHIC_OBJECT_POINT>(&ends, 3);
    param.AddElement(NewElement(annotatekind::kGraphic, graphic, 1));
}

} // namespace annotationparamtest

// One parameter is carried through the whole test and each check builds on the list left by the
// earlier ones, so the order matters. The answer 2 means done and 0 refused or not found, but
// removals by id answer 0 too.
TEST(AnnotationParamTest, TwoDimensionalIdsAnswerAsTheViewExpects)
{
    using namespace annotationparamtest;
    CVParamAnnotate2D param(nullptr);
    // Each step: the id, what it does, and the answer; the list's ids after it.
    EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(-1, 10)), 2);
    int value = 0;
    // The last id is the one the caller passed, here -1, while the element in the list got a
    // number of its own, 0. After setting id 7 both are 7.
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DLastId), &value, nullptr), 2);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(param.GetAt(0)->id, 0);
    EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(-1, 11)), 2);
    EXPECT_EQ(param.GetAt(1)->id, 1);
    // The same id on the same frame replaces: the list holds 0, 1 and a single 7, whose x of 13 is
    // the later arrow's.
    EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(7, 12)), 2);
    EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(7, 13)), 2);
    ASSERT_EQ(param.GetCount(), 3);
    EXPECT_EQ(param.GetAt(2)->record != nullptr ? static_cast<ANNOTATE_ANNOTATION_ARROW*>(param.GetAt(2)->record)->p[0].x : 0, 13);
    // Another frame is another element with the same id.
    EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(7, 14, 3)), 2);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DCount), &value, nullptr), 2);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DLastId), &value, nullptr), 2);
    EXPECT_EQ(value, 7);

    ANNOTATE_INFO asked;
    asked.id = 7;
    // A kind of -1 matches whatever kind the element has. Id 7 is on frames 0 and 3, so x = 14 and
    // not 13 shows that the frame passed beside it decided.
    asked.kind = -1;
    int frame = 3;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElement), &asked, &frame), 2);
    EXPECT_EQ(static_cast<ANNOTATE_ANNOTATION_ARROW*>(asked.record)->p[0].x, 14);
    asked.kind = annotatekind::kAngle;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElement), &asked, &frame), 0);
    // The lookup hands the record to the asker, who must release it; the ANNOTATE_INFO itself
    // lives on the stack.
    CVParamAnnotate2D::ReleaseRecord(&asked);
    ANNOTATE_INFO at;
    // For this question the id field is a position in the list: 3 is the fourth element, the arrow
    // on frame 3. Positions 4 and -1 lie just outside.
    at.id = 3;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElementAt), &at, &frame), 2);
    EXPECT_EQ(at.kind, annotatekind::kArrow);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElementAt), &at, nullptr), 0) << "frame 0 does not match";
    at.id = 4;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElementAt), &at, &frame), 0);
    at.id = -1;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DElementAt), &at, &frame), 0);
    CVParamAnnotate2D::ReleaseRecord(&at);

    int tool = 42;
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate2DToolValue), &tool, nullptr), 2);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DToolValue), &value, nullptr), 2);
    EXPECT_EQ(value, 42);
    // The second pointer comes back as the address of the parameter's own points, so it is good
    // only while the parameter lives.
    void* pair[2] = {nullptr, nullptr};
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DTorsiometerTemplate), pair, nullptr), 2);
    EXPECT_EQ(pair[1], &param.GetTemplatePoints());
    for (unsigned int quiet : {11118u, 11125u, 11126u, 11136u, 11139u, 11140u, 11141u, 11146u})
        EXPECT_EQ(param.SetParam(Id(quiet), nullptr, nullptr), 2) << quiet;
    EXPECT_EQ(param.GetCount(), 4);

    // Removals answer 0: the first record of id 0 and 7, then a list of the ids 1 and 99.
    int first = 0;
    // The list is 0, 1, 7 on frame 0 and 7 on frame 3. Removing 7 takes only the first match and
    // leaves the one on frame 3.
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate2DRemove), &first, nullptr), 0);
    int seven = 7;
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate2DRemove), &seven, nullptr), 0);
    ASSERT_EQ(param.GetCount(), 2);
    EXPECT_EQ(param.GetAt(1)->frameIndex, 3);
    // The list carries pointers, so the ids must live through the call. The unknown 99 does not
    // keep 1 from being removed.
    int one = 1, missing = 99;
    CPtrArray ids;
    ids.Add(&one);
    ids.Add(&missing);
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate2DRemoveList), &ids, nullptr), 0);
    ASSERT_EQ(param.GetCount(), 1);
    EXPECT_EQ(param.GetAt(0)->id, 7);
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotateDeleteAllInImage), nullptr, nullptr), 2);
    EXPECT_EQ(param.GetCount(), 0);
    EXPECT_EQ(param.GetParam(Id(12345), &value, nullptr), 0);
    EXPECT_EQ(param.Reset(0), 2);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DLastId), &value, nullptr), 2);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate2DToolValue), &value, nullptr), 2);
    EXPECT_EQ(value, 0);
    std::unique_ptr<IVParameter> copy(param.Duplicate());
    EXPECT_NE(dynamic_cast<CVParamAnnotate2D*>(copy.get()), nullptr);
}

// The volume parameter differs from the 2D one in how it stores and answers: the frame becomes 0,
// an id of -1 is kept as it is, and removals answer 2.
TEST(AnnotationParamTest, ThreeDimensionalIdsAnswerAsTheVolumeViewsExpect)
{
    using namespace annotationparamtest;
    CVParamAnnotate3D param;
    ANNOTATE_INFO empty;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DLast), &empty, nullptr), 0);
    // Stored on frame 0 in spite of its 3. The next element has the same id 7 and replaces it, so
    // the one with id -1 brings the count to 2, not 3.
    ANNOTATE_INFO* framed = Text3D(7);
    framed->frameIndex = 3;
    EXPECT_EQ(Set(param, corbant::kAnnotate3DElement, framed), 2);
    EXPECT_EQ(param.GetAt(0)->frameIndex, 0);
    EXPECT_EQ(Set(param, corbant::kAnnotate3DElement, Text3D(7)), 2);
    EXPECT_EQ(Set(param, corbant::kAnnotate3DElement, Text3D(-1)), 2);
    int value = 0;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DCount), &value, nullptr), 2);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DLastId), &value, nullptr), 2);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(param.GetAt(1)->id, -1);
    ANNOTATE_INFO asked;
    asked.id = 7;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DElement), &asked, nullptr), 2);
    EXPECT_EQ(static_cast<ANNOTATE_ANNOTATION*>(asked.record)->text, L"Apex");
    CVParamAnnotate2D::ReleaseRecord(&asked);
    ANNOTATE_INFO last;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DLast), &last, nullptr), 2);
    EXPECT_EQ(last.id, -1);
    CVParamAnnotate2D::ReleaseRecord(&last);
    ANNOTATE_INFO at;
    at.id = 2;
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DElementAt), &at, nullptr), 0);
    // No element has id 9, yet the answer is 2, and the id asked for can be read back afterwards.
    int nine = 9;
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate3DRemove), &nine, nullptr), 2);
    EXPECT_EQ(param.GetParam(Id(corbant::kAnnotate3DRemove), &value, nullptr), 2);
    EXPECT_EQ(value, 9);
    int seven = 7, minus = -1;
    CPtrArray ids;
    ids.Add(&seven);
    ids.Add(&minus);
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotate3DRemoveList), &ids, nullptr), 2);
    EXPECT_EQ(param.GetCount(), 0);
    // A kind of the 2D views has no place here.
    EXPECT_EQ(Set(param, corbant::kAnnotate3DElement, Arrow(1, 5)), 0);
    EXPECT_EQ(Set(param, corbant::kAnnotate3DElement, Text3D(1)), 2);
    EXPECT_EQ(param.SetParam(Id(corbant::kAnnotateDeleteAllInSeries), nullptr, nullptr), 2);
    EXPECT_EQ(param.GetCount(), 0);
}

TEST(AnnotationParamTest, EveryWayAnElementLeavesFreesItsRecordAndShape)
{
    using namespace annotationparamtest;
    int graphicId = 1;
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<IVParameter>&)> leave;
        std::vector<int> ends;
    };
    // Elements end in list order, a shape before its graphic record: {1, 3, 2} for all and {3, 2}
    // for the graphic alone. The replacing arrow has id 0, so only mark 1 ends; being a plain
    // arrow, it leaves no mark itself.
    const std::vector<Case> cases = {
        {"2D removed by id", [&](auto& p) { p->SetParam(Id(corbant::kAnnotate2DRemove), &graphicId, nullptr); }, {3, 2}},
        {"2D cleared", [&](auto& p) { p->SetParam(Id(corbant::kAnnotate2DClear), &graphicId, nullptr); }, {1, 3, 2}},
        {"2D replaced",
         [](auto& p) {
             Set(*p, corbant::kAnnotate2DElement, Arrow(0, 5));
         },
         {1}},
        {"3D removed by id", [&](auto& p) { p->SetParam(Id(corbant::kAnnotate3DRemove), &graphicId, nullptr); }, {3, 2}},
        {"3D cleared", [&](auto& p) { p->SetParam(Id(corbant::kAnnotate3DClear), &graphicId, nullptr); }, {1, 3, 2}},
        {"2D parameter gone", [](auto& p) { p.reset(); }, {1, 3, 2}},
        {"3D parameter gone", [](auto& p) { p.reset(); }, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        // Declared before param and so destroyed after it: the records hold a pointer to this
        // vector and write to it as they end.
        std::vector<int> ends;
        std::unique_ptr<IVParameter> param;
        if (c.name[0] == '2') {
            auto made = std::make_unique<CVParamAnnotate2D>(nullptr);
            AddNotingElements(*made, ends);
            param = std::move(made);
        } else {
            auto made = std::make_unique<CVParamAnnotate3D>();
            AddNotingElements(*made, ends);
            param = std::move(made);
        }
        c.leave(param);
        EXPECT_EQ(ends, c.ends) << c.name;
        ends.clear();
        // What the case left must end here: removal by id noted two marks, so one remains. Where
        // the parameter has already gone, reset does nothing and 3 - 3 gives 0.
        param.reset();
        EXPECT_EQ(ends.size(), 3 - c.ends.size()) << c.name << ": the rest at the parameter's end";
    }
}

// The written text is the measure for each way back. Python and xmllint stand beside it, because a
// mistake made alike in writing and reading would not show in the text.
TEST(AnnotationParamTest, StreamAndXmlFormsRoundTripAndKeepTheElements)
{
    using namespace annotationparamtest;
    ViewFixture view;
    view.param.AddElement(Arrow(0, 10));
    view.param.AddElement(NewElement(annotatekind::kTextBox,
                                     [] {
                                         auto* box = At(new ANNOTATE_ANNOTATION, {{5, 6, 0}, {7, 8, 0}, {40, 20, 0}});
                                         box->text = L"Lesion";
                                         return box;
                                     }(),
                                     1));
    const std::string text = Written(view.param);
    ASSERT_FALSE(text.empty());

    const Bytes bytes = Saved(view.param);
    EXPECT_EQ(view.param.GetCount(), 2) << "saving keeps the elements";
    // The count is in characters with the terminator, the length of the text element in bytes: a
    // text of 100 characters gives 101 and 202.
    const std::string count = std::to_string(text.size() + 1);
    EXPECT_EQ(ElementsByStruct(bytes, "5833,5834"),
              "5833 50000:4:" + count + " 50001:" + std::to_string(2 * (text.size() + 1)) + ":z 5834");
    CVParamAnnotate2D back(&view.image);
    EXPECT_EQ(LoadAfterStart(back, bytes), -1);
    EXPECT_EQ(Written(back), text);

    IXMLDOMNodePtr root = CreateXMLDocument(L"ViewState", TRUE);
    EXPECT_EQ(view.param.SaveParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(view.param.GetCount(), 2);
    const std::filesystem::path xml = Scratch("state.xml");
    ASSERT_TRUE(SaveOwnerDocument(root, CString(xml.wstring().c_str())));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(xml)), 0);
    CVParamAnnotate2D fromXml(&view.image);
    EXPECT_EQ(fromXml.LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(Written(fromXml), text);

    // Nothing to save writes nothing; without a view nothing is written or read.
    CVParamAnnotate2D none(&view.image);
    EXPECT_EQ(Saved(none).size(), 0U);
    EXPECT_EQ(none.SaveParam(static_cast<void*>(&root)), 2);
    CVParamAnnotate2D orphan(nullptr);
    // An element but no view: loading is refused and has to leave this element alone, so the count
    // stays 1.
    orphan.AddElement(Arrow(0, 1));
    EXPECT_EQ(Saved(orphan).size(), 0U);
    EXPECT_EQ(LoadAfterStart(orphan, bytes), 0);
    EXPECT_EQ(orphan.GetCount(), 1);

    // The 3D form, also when empty.
    CVParamAnnotate3D volume;
    // Unlike the 2D parameter, an empty volume list still writes its block: a count of 1 and 2
    // bytes of text, the bare terminator.
    EXPECT_EQ(ElementsByStruct(Saved(volume), "5835,5836"), "5835 60000:4:1 60001:2:z 5836");
    volume.AddElement(Text3D(0));
    CString text3D;
    volume.ConvertAnnotation2CLOBDatafor3D(text3D);
    const Bytes bytes3D = Saved(volume);
    EXPECT_EQ(volume.GetCount(), 1);
    CVParamAnnotate3D volumeBack;
    EXPECT_EQ(LoadAfterStart(volumeBack, bytes3D), -1);
    CString again;
    volumeBack.ConvertAnnotation2CLOBDatafor3D(again);
    EXPECT_EQ(again, text3D);
    IXMLDOMNodePtr root3D = CreateXMLDocument(L"Volume", TRUE);
    EXPECT_EQ(CVParamAnnotate3D().SaveParam(static_cast<void*>(&root3D)), 2);
    EXPECT_TRUE(SelectSingleNode(root3D, L"Annotation3D"));
    CVParamAnnotate3D emptyBack;
    EXPECT_EQ(emptyBack.LoadParam(static_cast<void*>(&root3D)), 2);
    EXPECT_EQ(emptyBack.GetCount(), 0);
    IXMLDOMNodePtr none3D;
    EXPECT_EQ(volume.SaveParam(static_cast<void*>(&none3D)), 0);
}

TEST(AnnotationParamTest, BrokenBlocksAndJunkAddNothing)
{
    using namespace annotationparamtest;
    ViewFixture view;
    const Bytes good = Units("1\\AR   1   2   3   4|", true);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // 21 characters and the terminator make 22 units in 44 bytes; the case that adds 5 claims 27.
    const auto units = static_cast<std::uint32_t>(good.size() / 2);
    // The x stands where the terminator would be. The count of 22 agrees with the bytes, so only
    // the missing zero is left as a reason to refuse.
    const Bytes unterminated = Units("1\\AR   1   2   3   4|x", false);
    struct Count {
        const char* name;
        std::uint32_t count;
        const Bytes* text;
        size_t cut;
    };
    // 2^31 units are 2^32 bytes, which is 0 in 32 bits, so a size doubled in 32 bits would seem to
    // fit.
    const Count cases[] = {
        {"count 0", 0, &good, 0},
        {"count 2^31", 0x80000000U, &good, 0},
        {"count beyond the element", units + 5, &good, 0},
        {"no terminator", static_cast<std::uint32_t>(unterminated.size() / 2), &unterminated, 0},
        {"text element cut short", units, &good, 8},
    };
    for (const Count& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool volume : {false, true}) {
            Bytes bytes = Block(c.count, *c.text, volume);
            // A cut of 8 takes the two bytes of the end marker and six of the text, which leaves
            // 38 of the 44 bytes its length claims.
            bytes.resize(bytes.size() - c.cut);
            std::unique_ptr<CVParameter> param;
            if (volume)
                param = std::make_unique<CVParamAnnotate3D>();
            else
                param = std::make_unique<CVParamAnnotate2D>(&view.image);
            EXPECT_EQ(LoadAfterStart(*param, bytes), 0);
            // Starting from -1 keeps a question left unanswered from looking like a count of 0.
            int count = -1;
            param->GetParam(Id(volume ? corbant::kAnnotate3DCount : corbant::kAnnotate2DCount), &count, nullptr);
            EXPECT_EQ(count, 0);
        }
    }
    // A block without its count is passed over by one tag.
    Bytes skipped;
    // The helper takes off the start marker. LoadParam then meets 5834 where 50000 belongs, reads
    // one tag on and answers 5803, the tag the caller can go on with.
    Put16(skipped, 5833);
    Put16(skipped, 5834);
    Put16(skipped, 5803);
    CVParamAnnotate2D param(&view.image);
    EXPECT_EQ(LoadAfterStart(param, skipped), 5803);

    IXMLDOMNodePtr root = CreateXMLDocument(L"ViewState", TRUE);
    // An unknown code, an arrow with two numbers for four and stray separators. None of it is an
    // error here: the answer is 2 and nothing is added.
    AppendChildElement(root, L"CLOB", L"3\\ZZ\\AR 1 2|\\\\\\<junk>", 0);
    EXPECT_EQ(param.LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(param.GetCount(), 0);
    IXMLDOMNodePtr none;
    EXPECT_EQ(param.LoadParam(static_cast<void*>(&none)), 0);
}

TEST(AnnotationParamTest, TorsiometerTemplateGivesPointsAboutTheCentre)
{
    using namespace annotationparamtest;
    const std::filesystem::path file = Scratch("template.xml");
    // The centre of the 40 by 80 rectangle is (20, 40). The point (0, 0) becomes (0 - 20) / 2 =
    // -10 and (0 - 40) / 4 = -10, and (40, 80) becomes 10 and 10. With the two spacings swapped
    // the first point would be (-5, -20).
    std::ofstream(file) << "<Template><TemplatePixelSpacing TemplatePixelSpacingRow='2' TemplatePixelSpacingColumn='4'/>"
                           "<TemplateRectangle TemplateRectangleWidth='40' TemplateRectangleHeight='80'/>"
                           "<TemplateRotationAxis/><TemplateDraw><L X1='0' Y1='0' X2='40' Y2='80'/></TemplateDraw>"
                           "</Template>";
    CVParamAnnotate2D param(nullptr);
    ASSERT_EQ(param.LoadTorsiometerXML(CString(file.wstring().c_str())), 1);
    ASSERT_EQ(param.GetTemplatePoints().size(), 2U);
    EXPECT_EQ(param.GetTemplatePoints()[0].x, -10);
    EXPECT_EQ(param.GetTemplatePoints()[0].y, -10);
    EXPECT_EQ(param.GetTemplatePoints()[1].x, 10);
    EXPECT_EQ(param.GetTemplatePoints()[1].y, 10);
    // The file is replaced by a template without spacing or rectangle. Its refusal, like that of a
    // missing file, leaves the two points loaded before.
    std::ofstream(file) << "<Template><TemplateDraw/></Template>";
    EXPECT_EQ(param.LoadTorsiometerXML(CString(file.wstring().c_str())), 0);
    EXPECT_EQ(param.LoadTorsiometerXML(L"/nonexistent/template.xml"), 0);
    EXPECT_EQ(param.GetTemplatePoints().size(), 2U);
}

TEST(AnnotationParamTest, WriteBackWithoutTheWritersServicesKeepsTheImageText)
{
    using namespace annotationparamtest;
    const CString stored = L"1\\AR   1   2   3   4|  0255255|||0|0|1|1|0|0||0|0|||0|0||0||0|0|\\";
    CVDataInstanceInfo instance;
    instance.SetOldAnnotation(stored);
    CVParamAnnotate2D param(nullptr);
    {
        // Lives only for this block. Reading and setting work meanwhile, but the write-back
        // answers 0 and must leave the image's text whole.
        ScopedLookups none;
        param.PrepareCLOBDataProcessing(stored);
        ASSERT_EQ(param.GetCount(), 1);
        // The list now differs from the stored text, so a write that went through would show.
        EXPECT_EQ(Set(param, corbant::kAnnotate2DElement, Arrow(5, 50)), 2);
        EXPECT_EQ(param.UpdatePSToData(&instance, nullptr), 0);
        EXPECT_EQ(instance.GetAnnotation(), stored);
    }
    Services services;
    EXPECT_EQ(param.UpdatePSToData(&instance, nullptr), 2);
    // The refused attempt lost nothing: the same parameter now writes the stored arrow and the one
    // with id 5, and the text starts with their count.
    EXPECT_EQ(instance.GetAnnotation().Left(2), L"2\\");
}
