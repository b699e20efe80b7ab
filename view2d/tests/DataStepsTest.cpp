// The image parameter against the study records of a data unit: new image and stored-state
// resets, write-back and reload, the key-object toggle, and decoded frames taken in with a
// frame use held for as long as anyone holds their pixels.
#include "StudyFixture.h"
#include "TestHost.h"

#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VTICManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeData.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVMemoryManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/VirtualMemory.h"
#include "view2d/V2DParam.h"
#include "api/render2d/V2DParamWindowing.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "ui/CmdUI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace datastepstest {

using plimsortest::MakeStudy;
using plimsortest::Study;

// "2D" settings answering integer values by id.
class Settings : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void* in) override
    {
        const auto found = values.find(id);
        if (found == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = found->second;
        return 2;
    }
    std::map<UINT, int> values;
};

// "2D" settings with one windowing preset, for the AE title "CT_EAST".
class PresetSettings : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void* in) override
    {
        if (id == 12126) {
            *static_cast<int*>(out) = *static_cast<const CString*>(in) == L"CT_EAST" ? 4 : -1;
            return 2;
        }
        if (in == nullptr || *static_cast<const int*>(in) != 4)
            return 0;
        if (id == 12127)
            *static_cast<CString*>(out) = L"SIGMOID";
        else if (id == 12128)
            *static_cast<float*>(out) = 2.5F;
        else if (id == 12129)
            *static_cast<CString*>(out) = L"PRESET";
        else
            return 0;
        return 2;
    }
};

using Memory = plimsortest::FrameUses;

// A scout manager without scout lines: the annotation writer needs one to write.
class NoScouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
};

// Stores an arrow of that id on that frame in the image's annotations, as its tool does.
void AddArrow(CVParamAnnotate2D* annotations, int id, double x, double y, int frame = 0)
{
    auto* element = new ANNOTATE_INFO;
    CVParamAnnotate2D::InitPropertyValue(element);
    element->kind = annotatekind::kArrow;
    element->id = id;
    element->property.valid = 1;
    element->property.line.lineParam1 = 1;
    auto* arrow = new ANNOTATE_ANNOTATION_ARROW;
    arrow->p[0] = {x, y, 0};
    arrow->p[1] = {x + 10, y + 20, 0};
    element->record = arrow;
    element->frameIndex = frame;
    annotations->SetParam(CVParamIDGen::GenID(L"2D", 0, 11101, 0), element, nullptr);
    CVParamAnnotate2D::ReleaseElement(element);
}

// An image parameter whose display state the test reads.
class Probe : public CV2DParam {
public:
    using CV2DParam::CV2DParam;
    int Rotation() const { return m_rotation; }
    int Mirror() const { return m_mirror; }
    int Hidden() const { return m_hidden; }
    int Inverse() const { return m_inverse; }
    double SpacingX() const { return m_spacingX; }
    void Turn(int rotation, int mirror)
    {
        m_rotation = rotation;
        m_mirror = mirror;
    }
    void Space(double x, double y)
    {
        m_spacingX = x;
        m_spacingY = y;
    }
    void SetHidden(int hidden) { m_hidden = hidden; }
    void ShowFrame(int frame) { SetParam(CVParamIDGen::GenID(L"2D", 0, 31061, 0), &frame, nullptr); }
    const unsigned char* Pixels() const { return m_pixels.get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
};

// A set of probes over a data unit, related through the host's relation manager.
class DataSteps : public ::testing::Test {
protected:
    void Show(int images, const wchar_t* modality = L"CT", const wchar_t* annotation = nullptr, int frames = 1)
    {
        study = MakeStudy(images, modality, annotation, L"1|4|3|1|16|12|2|0|1|1\\1", frames);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), images);
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerMemoryManager, &memory);
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        for (int i = 0; i < images; ++i) {
            probes.push_back(new Probe(i));
            set.AppendImage(probes.back());
        }
    }
    // One image of that many frames whose annotations the writer can write: it needs a
    // scout manager.
    Probe& ShowForAnnotations(int frames = 1)
    {
        Show(1, L"CT", nullptr, frames);
        lookups.SetViewer(corbant::kViewerScoutManager, &scouts);
        probes[0]->Reset(6, 0);
        return *probes[0];
    }
    void TearDown() override
    {
        set.RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }
    CVDataInstanceInfo* Instance(int i) { return unit->GetInstanceInfo(static_cast<unsigned int>(i)); }
    CVDataFrameInfo* Frame(int i) { return unit->GetFrameInfo(static_cast<unsigned int>(i)); }

    ScopedLookups lookups;
    plimsortest::Host host;
    Memory memory;
    std::unique_ptr<Study> study;
    std::unique_ptr<CVDataUnit> unit;
    CV2DParamSet set{0};
    std::vector<Probe*> probes;
    NoScouts scouts;
};

TEST_F(DataSteps, ANewImageTakesItsRecordsAndMissingRecordsAnswerAsTheyShould)
{
    Show(3);
    Probe& probe = *probes[2];
    EXPECT_EQ(probe.Reset(6, 0), 2);
    EXPECT_EQ(probe.GetSOPInstanceUID(), L"7.1.2");
    EXPECT_EQ(probe.GetFrameIndex(), 0);
    // Without a data unit nothing is looked up, nothing written.
    host.relations.data = nullptr;
    EXPECT_EQ(probe.Reset(6, 0), -1);
    EXPECT_EQ(probe.Reset(6, 2), -1);
    EXPECT_EQ(probe.UpdatePSToData(), 0);
    EXPECT_EQ(probe.UpdateFromData(), 0);
    EXPECT_EQ(probe.ToggleKOSelection(1), -1);
    // An image index past the unit's images has no records either.
    host.relations.data = unit.get();
    auto* stray = new Probe(9);
    set.AppendImage(stray);
    EXPECT_EQ(stray->Reset(6, 0), -1);
    set.RemoveComponent(stray);
}

TEST_F(DataSteps, ANewImageTakesTheDisplayRecordsRotateAndFlipType)
{
    Show(1);
    Probe& probe = *probes[0];
    const struct {
        int type, rotation, mirror;
    } cases[] = {{0, 0, 0}, {1, 180, 1}, {2, 0, 1}, {3, 90, 0}, {4, 270, 0}, {5, 180, 0}, {6, 0, 0}};
    for (const auto& c : cases) {
        int record[12] = {0, 0, 0, 5, 0, 0, 2, -1, c.type, 0, 0, 1};
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 5520, -1), record, nullptr);
        ASSERT_EQ(probe.Reset(6, 0), 2);
        EXPECT_EQ(probe.Rotation(), c.rotation) << c.type;
        EXPECT_EQ(probe.Mirror(), c.mirror) << c.type;
    }
}

TEST_F(DataSteps, WriteBackAndReloadRoundTripTheRecords)
{
    Show(2);
    Probe& probe = *probes[1];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    probe.Turn(90, 1);
    probe.Space(0.25, 0.5);
    probe.SetHidden(0);
    EXPECT_EQ(probe.UpdatePSToData(), 2);
    EXPECT_EQ(Instance(1)->ViewState().GetOldRotate(), 90);
    EXPECT_EQ(Instance(1)->ViewState().GetOldFlip(), 1);
    EXPECT_EQ(Frame(1)->GetPixelSpace().x, 0.25);
    EXPECT_EQ(Frame(1)->GetPixelSpace().y, 0.5);
    // Unchanged records: nothing to reload, nothing reset.
    EXPECT_EQ(probe.UpdateFromData(), 0);
    EXPECT_EQ(probe.Rotation(), 90);
    // Another view turned the image back and changed the spacing.
    Instance(1)->ViewState().SetOldFlip(0, 180);
    Frame(1)->SetPixelSpace(CVPoint2D<double>{0.75, 0.75});
    EXPECT_EQ(probe.UpdateFromData(), 2);
    EXPECT_EQ(probe.Rotation(), 180);
    EXPECT_EQ(probe.Mirror(), 0);
    EXPECT_EQ(probe.SpacingX(), 0.75);
    EXPECT_EQ(probe.UpdateFromData(), 0);
}

TEST_F(DataSteps, TheStoredStateComesBackUnderEachResetOption)
{
    Show(1);
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    const CVPoint2D<double> original = Frame(0)->GetOriginalPixelSpace();
    for (int options : {0, 1}) {
        // The "2D" settings with the four reset options all on or all off.
        Settings properties;
        for (UINT id : {10300u, 10301u, 10302u, 10303u})
            properties.values[id] = options;
        host.properties.AddProperties(L"2D", &properties);
        probe.Turn(270, 1);
        probe.SetHidden(1);
        probe.Space(9.0, 9.0);
        Instance(0)->ViewState().SetOldRotate(270);
        Frame(0)->SetPixelSpace(CVPoint2D<double>{9.0, 9.0});
        EXPECT_EQ(probe.Reset(6, 2), 2);
        // The spacing comes back whatever the options say.
        EXPECT_EQ(probe.SpacingX(), original.x);
        EXPECT_EQ(Frame(0)->GetPixelSpace().x, original.x);
        EXPECT_EQ(probe.Rotation(), options != 0 ? Instance(0)->ViewState().GetOriginalRotate() : 270) << options;
        EXPECT_EQ(probe.Mirror(), options != 0 ? Instance(0)->ViewState().GetOriginalFlip() : 1) << options;
        EXPECT_EQ(probe.Hidden(), options != 0 ? Instance(0)->ViewState().GetOriginalHide() : 1) << options;
        EXPECT_EQ(Instance(0)->ViewState().GetOldRotate(),
                  options != 0 ? Instance(0)->ViewState().GetOriginalRotate() : 270)
            << options;
        host.properties.RemoveProperties(&properties);
    }
}

TEST_F(DataSteps, TheStoredAnnotationsAndShutterAreWrittenBackAndTheImagesCurvesDropped)
{
    const std::wstring shutter = L"SD  10  20 110 120 1       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";
    const std::wstring stored = L"2\\AR   1   2   3   4 0       0|   0   0   0|\\" + shutter;
    Show(1, L"CT", stored.c_str());
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    int valid = 1;
    probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
    CVTICManager curves;
    host.objects[5030] = &curves;
    for (int annotations : {0, 1}) {
        SCOPED_TRACE(annotations);
        auto curve = std::make_unique<_TIME_INTENSITY_CURVE>();
        curve->instanceKey = Instance(0)->GetInstanceKey();
        curve->seriesKey = L"s";
        curves.AddTICInfo(std::move(curve), 1);
        Settings properties;
        properties.values = {{10300, 0}, {10301, 0}, {10302, annotations}, {10303, 0}};
        host.properties.AddProperties(L"2D", &properties);
        // Another view left other annotations in the record; the stored reset brings back the
        // original ones when its option says so.
        Instance(0)->SetOldAnnotation(L"1\\AR   9   9   9   9 0       0|   0   0   0|\\");
        ASSERT_EQ(probe.Reset(6, 2), 2);
        EXPECT_EQ(curves.GetTICArrayforSeriesKey(L"s").size(), annotations != 0 ? 0u : 1u);
        // The shutter is read again from the image's text: its record is an ellipse.
        RECT ellipse = {0, 0, 0, 0};
        int ellipseOn = -1;
        probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31090, 0), &ellipse, &ellipseOn);
        EXPECT_EQ(ellipseOn, 1);
        ASSERT_EQ(probe.UpdatePSToData(), 2);
        if (annotations != 0) {
            EXPECT_EQ(plimsortest::Narrow(Instance(0)->GetAnnotation()), plimsortest::Narrow(stored.c_str()));
        }
        EXPECT_EQ(probe.UpdateFromData(), 0);
        host.properties.RemoveProperties(&properties);
        curves.DeleteAllTICInfo();
    }
    // The shutter switched off leaves the annotations alone.
    probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 31091, 0), nullptr, nullptr);
    ASSERT_EQ(probe.UpdatePSToData(), 2);
    EXPECT_EQ(plimsortest::Narrow(Instance(0)->GetAnnotation()), "1\\AR   1   2   3   4 0       0|   0   0   0|\\");
    host.objects.erase(5030);
}


TEST_F(DataSteps, AnImagesAnnotationsComeBackWhenItIsShownAgain)
{
    Probe& probe = ShowForAnnotations();
    CVParamAnnotate2D* annotations = probe.GetAnnotate();
    for (int id : {0, 1})
        AddArrow(annotations, id, 100 + id, 200);
    ASSERT_EQ(probe.UpdatePSToData(), 2);
    const std::string written = plimsortest::Narrow(Instance(0)->GetAnnotation());
    EXPECT_EQ(written.substr(0, 7), "2\\AR 10");
    // Shown again, the image's text gives the same elements, and writing them changes nothing.
    annotations->Reset(0);
    probe.UpdateAnnotation();
    ASSERT_EQ(annotations->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ANNOTATE_INFO* element = annotations->GetAt(i);
        EXPECT_EQ(element->kind, annotatekind::kArrow);
        EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(element->record)->p[0].x, 100 + i);
        EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(element->record)->p[1].y, 220);
    }
    ASSERT_EQ(probe.UpdatePSToData(), 2);
    EXPECT_EQ(plimsortest::Narrow(Instance(0)->GetAnnotation()), written);
}

TEST_F(DataSteps, APseudoColourViewWritesItsPaletteAndTheBurningFormItsOlderElements)
{
    Probe& probe = ShowForAnnotations();
    unsigned char palette[256 * 4] = {};
    for (int i = 0; i < 256; ++i)
        palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<unsigned char>(i);
    probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10450, 0), palette, nullptr);
    CVParamAnnotate2D* annotations = probe.GetAnnotate();
    CString text;
    ASSERT_EQ(annotations->ConvertAnnotation2CLOBData(text, 0), 1);
    ASSERT_EQ(text.GetLength(), 2 + 2 + 2304 + 1);
    EXPECT_EQ(plimsortest::Narrow(text.Left(14)), "1\\PS  0  0  0 ");
    EXPECT_EQ(plimsortest::Narrow(text.Right(10)), "255255255\\");
    // The burning form writes no palette: with nothing else there is nothing to write.
    CString burnt;
    EXPECT_EQ(annotations->ConvertAnnotation2CLOBData(burnt, 1), 0);
    EXPECT_TRUE(burnt.IsEmpty());
    // Option 12023 writes the image's text in the older element form.
    AddArrow(annotations, 0, 100, 200);
    Settings options;
    options.values[12023] = 1;
    host.properties.AddProperties(L"OPTION", &options);
    lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
    ASSERT_EQ(probe.UpdatePSToData(), 2);
    EXPECT_EQ(plimsortest::Narrow(Instance(0)->GetAnnotation()),
              "1\\AR 100 200 110 220|  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||\\");
    host.properties.RemoveProperties(&options);
}

TEST_F(DataSteps, AMultiFrameImageKeepsItsAnnotationsPerFrameUnlessAllFramesShareThem)
{
    Probe& probe = ShowForAnnotations(3);
    ASSERT_EQ(Instance(0)->GetFrameCount(), 3);
    Settings options;
    host.properties.AddProperties(L"OPTION", &options);
    lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
    CVParamAnnotate2D* annotations = probe.GetAnnotate();
    // Two arrows on frame 0, one on frame 2.
    for (const int frame : {0, 0, 2})
        AddArrow(annotations, annotations->GetCount(), 10, 20, frame);
    probe.ShowFrame(2);
    for (const int shared : {0, 1}) {
        SCOPED_TRACE(shared);
        options.values[12029] = shared;
        CString text;
        ASSERT_EQ(annotations->ConvertAnnotation2CLOBData(text, 0), 1);
        const std::string written = plimsortest::Narrow(text);
        EXPECT_EQ(written.substr(0, 2), shared != 0 ? "3\\" : "1\\");
        EXPECT_NE(written.find("|0|2|\\"), std::string::npos);
        EXPECT_EQ(written.find("|0|0|\\") != std::string::npos, shared != 0);
    }
    // Per frame, each frame's text is written as its frame is shown; the image's text joins
    // them, and the burning form names each element's frame in a list after them.
    options.values[12029] = 0;
    options.values[12023] = 1;
    for (const int frame : {0, 1, 2}) {
        probe.ShowFrame(frame);
        ASSERT_EQ(probe.UpdatePSToData(), 2);
    }
    const std::string image = plimsortest::Narrow(Instance(0)->GetAnnotation());
    EXPECT_EQ(image.substr(0, 2), "3\\");
    EXPECT_EQ(image.substr(image.size() - 15), "|\\   0   0   2\\");
    host.properties.RemoveProperties(&options);
}

TEST_F(DataSteps, AStoredAreaMeasurementReachesTheCurveManagerUnderItsImagesKeys)
{
    CVTICManager curves;
    lookups.SetViewer(5030, &curves);
    // The keys are those of a 2D view's image.
    class View2D : public CVView {
    public:
        void GetFUName(CString& name) override { name = L"2D"; }
        int ProcessCommand(UINT) override { return 0; }
        int ProcessCommandUI(CCmdUI*) override { return 0; }
        int BuildContextMenu() override { return 0; }
    } view;
    host.relations.view = &view;
    Show(1, L"CT", L"1\\MR  10  20  30  40  50  60       4Area|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|\\");
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    ASSERT_EQ(probe.GetAnnotate()->GetCount(), 1);
    const std::vector<_TIME_INTENSITY_CURVE*> held =
        curves.GetTICArrayforSeriesKey(Instance(0)->GetParentSeries()->GetSeriesKey());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->instanceKey, Instance(0)->GetInstanceKey());
    EXPECT_EQ(held[0]->regionKind, 16);
    EXPECT_EQ(held[0]->secondCorner[1], 40);
    // A view of one series has no combination: the curve key is the study's.
    EXPECT_EQ(held[0]->studyKey, Instance(0)->Identity().GetParentStudy()->GetStudyKey());
    EXPECT_EQ(held[0]->ticKey, held[0]->studyKey);
    lookups.SetViewer(5030, nullptr);
    host.relations.view = nullptr;
}

TEST_F(DataSteps, TheStoredWindowTakesThePresetOfTheStudysAETitle)
{
    Show(1);
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    PresetSettings properties;
    host.properties.AddProperties(L"2D", &properties);
    lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
    for (const wchar_t* title : {L"CT_WEST", L"CT_EAST"}) {
        study->SetAETitle(title);
        ASSERT_EQ(probe.Reset(6, 2), 2);
        CString function;
        float curvature = 0.0F;
        probe.GetWindowing()->GetParam(CVParamIDGen::GenID(L"2D", 0, 31124, 0), &function, nullptr);
        probe.GetWindowing()->GetParam(CVParamIDGen::GenID(L"2D", 0, 31125, 0), &curvature, nullptr);
        const bool east = std::wstring(title) == L"CT_EAST";
        EXPECT_EQ(function == L"SIGMOID", east) << static_cast<const wchar_t*>(function);
        if (east) {
            EXPECT_EQ(curvature, 2.5F);
        }
    }
    host.properties.RemoveProperties(&properties);
}

TEST_F(DataSteps, TheKeyObjectToggleFollowsItsTable)
{
    Show(1);
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    struct Case {
        int before;
        int answer;
        int after;
    };
    for (const Case& c : {Case{0, 2, 1}, Case{1, 2, 0}, Case{3, 2, 1}, Case{4, 2, 5}, Case{5, 2, 4}, Case{2, 0, 2}, Case{7, 0, 7}}) {
        Instance(0)->Identity().SetKOState(c.before);
        EXPECT_EQ(probe.ToggleKOSelection(1), c.answer) << c.before;
        EXPECT_EQ(Instance(0)->GetKOState(), c.after) << c.before;
    }
    // Reading back changes nothing.
    Instance(0)->Identity().SetKOState(4);
    EXPECT_EQ(probe.ToggleKOSelection(0), 2);
    EXPECT_EQ(Instance(0)->GetKOState(), 4);
    // The state read is the record's as it stands: a key-object copy (2) that no toggle set.
    for (const int state : {2, 3, 0}) {
        Instance(0)->Identity().SetKOState(state);
        int read = -1;
        EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31040, 0), &read, nullptr), 2);
        EXPECT_EQ(read, state);
    }
}

TEST_F(DataSteps, DecodedPixelsAreBorrowedWithAFrameUseUntilTheLastHolderLetsGo)
{
    Show(2);
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    int valid = 1;
    probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
    CLImage image;
    auto data = std::make_unique<CLData>();
    std::vector<std::uint16_t> samples(12);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint16_t>(100 * i + 7);
    // The store frees its pixels as the loader's blocks.
    data->m_pPixels = static_cast<BYTE*>(VirtualAlloc(nullptr, 24, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(data->m_pPixels, nullptr);
    std::memcpy(data->m_pPixels, samples.data(), 24);
    const BYTE* stored = data->m_pPixels;
    data->m_nPixelLength = 24;
    data->m_nColumns = 4;
    data->m_nRows = 3;
    data->m_nState = 6;
    image.AddFrameData(std::move(data), 0);
    int key[2] = {0, 0};
    // A frame for another image is not taken.
    int other[2] = {5, 0};
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10412, 0), &image, other), 0);
    EXPECT_EQ(probe.Pixels(), nullptr);
    key[0] = Instance(0)->GetInstanceIndex();
    // A frame the data unit could not deliver shows as the error image until one arrives.
    int failed = 0;
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10424, 0), nullptr, key), 2);
    probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10424, 0), &failed, nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10412, 0), &image, key), 2);
    ASSERT_EQ(probe.Pixels(), stored);
    probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10424, 0), &failed, nullptr);
    EXPECT_EQ(failed, 0);
    const unsigned int memoryKey = Frame(0)->GetMemoryKey();
    ASSERT_NE(memoryKey, 0u);
    EXPECT_EQ(memory.uses[memoryKey], 1);
    // The same final frame again: nothing to prepare, no second use taken.
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 10412, 0), &image, key), 2);
    EXPECT_EQ(probe.Pixels(), stored);
    EXPECT_EQ(memory.uses[memoryKey], 1);
    struct PixelFormat {
        std::int32_t bytesPerPixel;
        void* pixels;
        std::int32_t width;
        std::int32_t height;
    } copy{};
    for (int hidden : {0, 1}) {
        Instance(0)->ViewState().SetOldHide(hidden); // the system grants showing hidden images
        EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10411, 0), &copy, nullptr), 2);
        ASSERT_NE(copy.pixels, nullptr);
        EXPECT_EQ(copy.bytesPerPixel, 2);
        EXPECT_EQ(copy.width, 4);
        EXPECT_EQ(copy.height, 3);
        EXPECT_EQ(std::memcmp(copy.pixels, samples.data(), 24), 0);
        delete[] static_cast<unsigned char*>(copy.pixels);
    }
    // A duplicate a renderer keeps holds the frame in use after the parameter drops it.
    std::unique_ptr<IVParameter> kept(probe.Duplicate());
    EXPECT_EQ(probe.FlushImage(), 2);
    EXPECT_EQ(probe.Pixels(), nullptr);
    EXPECT_EQ(memory.uses[memoryKey], 1);
    kept.reset();
    EXPECT_EQ(memory.uses[memoryKey], 0);
    // Without the frame's data: -1 and no pixels.
    CLImage empty;
    EXPECT_EQ(probe.ProcessNewImg(&empty, 0), -1);
    EXPECT_EQ(probe.Pixels(), nullptr);
}

TEST_F(DataSteps, PresentationStatesComeFromTheDataUnitsLinks)
{
    Show(1);
    Probe& probe = *probes[0];
    int count = -1;
    EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31001, 0), &count, nullptr), -1); // no image yet
    ASSERT_EQ(probe.Reset(6, 0), 2);
    EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31001, 0), &count, nullptr), 2);
    EXPECT_EQ(count, 0);
    // No linked state to choose by number; a search by UID finds none and leaves no tag.
    int number = 1;
    int byNumber = 1;
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 31002, 0), &number, &byNumber), 0);
    byNumber = 0;
    set.SetPresentationStateUID(L"1.2.3");
    EXPECT_EQ(probe.SetParam(CVParamIDGen::GenID(L"2D", 0, 31002, 0), &number, &byNumber), 2);
    EXPECT_TRUE(unit->GetGSPSObjectTag(0).IsEmpty());
    EXPECT_EQ(Instance(0)->ViewState().GetActiveGSPSIndex(), 1u);
}

TEST_F(DataSteps, ANewDataUnitRebuildsTheImagesAndChoosesTheStart)
{
    Show(5);
    Settings properties;
    host.properties.AddProperties(L"2D", &properties);
    probes.clear(); // the rebuild deletes them
    EXPECT_EQ(set.Reset(-1), 2);
    EXPECT_EQ(set.GetImageCount(), 5);
    EXPECT_EQ(set.GetStartIndex(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.GetImage(i)->GetImageIndex(), i);
    host.relations.data = nullptr;
    EXPECT_EQ(set.Reset(-1), 0);
    EXPECT_EQ(set.GetImageCount(), 0);
    host.properties.RemoveProperties(&properties);
}

TEST_F(DataSteps, ARefitOverAnotherDataUnitBuildsThatUnitsImages)
{
    Show(5);
    Settings properties;
    host.properties.AddProperties(L"2D", &properties);
    probes.clear(); // the rebuild deletes them
    EXPECT_EQ(set.Reset(0), 2);
    EXPECT_EQ(set.GetImageCount(), 5) << "the images of the bound unit, not the ones the set held";
    // A monitor binds the view to a unit of three images and refits it.
    std::unique_ptr<CVDataStudyInfo> other = MakeStudy(3, L"MR");
    CVDataUnit three(other.get(), CString(L"7.1"), CString(), 1, 1, -1);
    host.relations.data = &three;
    EXPECT_EQ(set.Reset(0), 2);
    EXPECT_EQ(set.GetImageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set.GetImage(i)->GetImageIndex(), i);
    // The same unit again keeps the images and their states.
    CV2DParam* first = set.GetImage(0);
    EXPECT_EQ(set.Reset(0), 2);
    EXPECT_EQ(set.GetImage(0), first);
    set.RemoveAllComponent();
    host.relations.data = nullptr;
    host.properties.RemoveProperties(&properties);
}


namespace {

// The state the view gives a command entry.
class CommandEntry : public CCmdUI {
public:
    explicit CommandEntry(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        CCmdUI::Enable(on);
    }
    int enabled = -1; // untouched
};

} // namespace

TEST_F(DataSteps, CommandEntriesFollowTheSeriesOfTheViewsDataUnit)
{
    CV2DView view(0);
    CommandEntry before(110);
    EXPECT_EQ(view.Geometry().UpdateCommandState(&before), 0);
    EXPECT_EQ(before.enabled, -1);

    Show(3);
    struct Case {
        UINT id;
        int enabled;
    };
    // A plain CT series: no key-object series and nothing selected.
    for (const Case c : {Case{102, 0}, Case{103, 0}, Case{110, 1}, Case{111, 1}, Case{104, -1}}) {
        CommandEntry entry(c.id);
        EXPECT_EQ(view.Geometry().UpdateCommandState(&entry), 2) << c.id;
        EXPECT_EQ(entry.enabled, c.enabled) << c.id;
    }
    EXPECT_EQ(view.Geometry().UpdateCommandState(nullptr), 2);
}

// The image's own shutters: circles, rectangles and polygons in view coordinates for the
// overlay, the bitmap laid into the mask the renderer takes (clipped to the image), and the
// presentation-state flag of the instance.
TEST_F(DataSteps, TheImagesOwnShuttersReachTheOverlayAndTheMask)
{
    Show(1);
    Probe& probe = *probes[0];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    const int width = probe.Width();
    ASSERT_GT(width, 0);
    CVDataInstanceInfo* instance = Instance(0);
    auto rectangle = std::make_unique<_DICOM_SHUTTER>();
    rectangle->shape = 1;
    rectangle->left = 1;
    rectangle->top = 0;
    rectangle->right = 3;
    rectangle->bottom = 2;
    instance->AddDICOMShutter(std::move(rectangle));
    auto polygon = std::make_unique<_DICOM_SHUTTER>();
    polygon->shape = 2;
    polygon->vertices = {0, 0, 3, 0, 3, 2};
    instance->AddDICOMShutter(std::move(polygon));
    // A plane of 2 x 2 from pixel (2, 1): its last column lies past a 4-wide image.
    auto bitmap = std::make_unique<_DICOM_SHUTTER>();
    bitmap->shape = 3;
    bitmap->left = width - 2;
    bitmap->top = 1;
    bitmap->right = width + 1;
    bitmap->bottom = 3;
    bitmap->bitmap = {1, 0, 1, 0, 1, 1};
    instance->AddDICOMShutter(std::move(bitmap));

    std::vector<std::unique_ptr<_DICOM_SHUTTER>> shapes;
    EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31096, 0), &shapes, nullptr), 2);
    ASSERT_EQ(shapes.size(), 2U);
    EXPECT_EQ(shapes[0]->shape, 1);
    EXPECT_EQ(shapes[1]->shape, 2);
    EXPECT_EQ(shapes[1]->vertices.size(), 6U);
    const CPoint corner = probe.ConvertImage2View(CPoint(3, 2));
    EXPECT_EQ(shapes[0]->right, corner.x);
    EXPECT_EQ(shapes[0]->bottom, corner.y);

    int has = 0;
    EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31003, 0), &has, nullptr), 2);
    EXPECT_EQ(has, 1);
    const int height = probe.Height();
    ASSERT_GE(height, 3);
    std::vector<unsigned char> mask(static_cast<size_t>(width) * height, 9);
    probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31004, 0), mask.data(), nullptr);
    std::vector<unsigned char> expected(mask.size(), 0);
    expected[static_cast<size_t>(1 * width + width - 2)] = 1;
    expected[static_cast<size_t>(2 * width + width - 1)] = 1;
    EXPECT_EQ(mask, expected);

    int flag = 1;
    probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31008, 0), &flag, nullptr);
    EXPECT_EQ(flag, 0);
    instance->ViewState().SetGSPSflag(1);
    probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 31008, 0), &flag, nullptr);
    EXPECT_EQ(flag, 1);
}

TEST_F(DataSteps, TheSegmentationMatricesPlaceTheImageInTheViewAndInTheVolume)
{
    Show(3);
    Probe& probe = *probes[2];
    ASSERT_EQ(probe.Reset(6, 0), 2);
    probe.Turn(90, 1);
    CVMatrix4D toView;
    ASSERT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10060, 0), &toView, nullptr), 2);
    for (const CVPoint3D<double>& p : {CVPoint3D<double>(0, 0, 0), CVPoint3D<double>(5.5, 7, 0), CVPoint3D<double>(15, 11, 0)}) {
        const CVPoint3D<double> want = probe.ConvertImage2View(p);
        const CVPoint3D<double> got = toView * p;
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
    }
    // No volume loaded: the image has no place in one.
    CVMatrix4D toRaw;
    EXPECT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10059, 0), &toRaw, nullptr), 0);
    ASSERT_NE(unit->GetVolumeData(), nullptr);
    std::vector<short> samples(static_cast<size_t>(probe.Width() * probe.Height() * 3), 0);
    std::vector<long long> offsets;
    for (int k = 0; k < 3; ++k)
        offsets.push_back(2LL * probe.Width() * probe.Height() * k);
    unit->GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), probe.Width(), probe.Height(),
                                      2, 0, 100, offsets);
    ASSERT_EQ(probe.GetParam(CVParamIDGen::GenID(L"2D", 0, 10059, 0), &toRaw, nullptr), 2);
    // The third image is the volume's third slice.
    const CVPoint3D<double> raw = toRaw * CVPoint3D<double>(5, 7, 2);
    EXPECT_DOUBLE_EQ(raw.x, 5);
    EXPECT_DOUBLE_EQ(raw.y, 7);
    EXPECT_DOUBLE_EQ(raw.z, 0);
}

} // namespace datastepstest
