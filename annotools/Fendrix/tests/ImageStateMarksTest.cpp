// The marks of confidential, deleted and failed images and the view's message over a cell: which
// cells go black, where the red and yellow texts show, and which input a failed cell swallows.
#include "OverlayFixture.h"

#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/VUIConfidentialImage.h"
#include "Fendrix/VUIDeleteImage.h"
#include "Fendrix/VUIDisplayMsg.h"
#include "Fendrix/VUIErrorImage.h"
#include "Wendril/EXResMngr.h"
#include "api/config/DemographicFontInfo.h"
#include "api/framework/VDib.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace imagestatemarkstest {

using overlaytest::CellView;
using overlaytest::Host;

// The 2D parameter's answers about each image: deleted (10492), hidden (10495), failed (10424,
// absent when failed < 0) and the view's message switch (31126).
class MarkParam : public overlaytest::ShutterParam {
public:
    // The id packs a parameter number and an image index. The deleted and hidden answers compare
    // the index, while the other two are the same for every image. 2 means the value was written
    // and 0 that there is no answer; anything not handled here goes to the shutter parameter.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        switch (param) {
        case corbant::kImage2DDeleted:
            *static_cast<int*>(value) = index == deletedImage ? 1 : 0;
            return 2;
        case corbant::kImage2DHide:
            *static_cast<int*>(value) = index == hiddenImage ? 1 : 0;
            return 2;
        case corbant::kImage2DReady:
            // Unanswered differs from answered with 0: the caller's value is left untouched and
            // the return code alone tells it so.
            if (failed < 0)
                return 0;
            *static_cast<int*>(value) = failed;
            return 2;
        case corbant::kView2DStartImageMissing:
            *static_cast<int*>(value) = message;
            return 2;
        default:
            return ShutterParam::GetParam(id, value, extra);
        }
    }
    // -1 matches no image, so by default nothing is deleted or hidden. Tests set 0 to pick the
    // image their cell shows.
    int deletedImage = -1;
    int hiddenImage = -1;
    int failed = 0;
    int message = 0;
};

// The option set with the annotation font record (12120).
class FontOption : public CVProperties {
public:
    // Copies the whole font record into the caller's buffer, so a test can change the font between
    // draws by editing the member.
    int GetProperty(UINT id, void* out, void*) override
    {
        if (id != 12120 || out == nullptr)
            return 0;
        *static_cast<_DEMOGRAPHIC_FONTINFO*>(out) = font;
        return 2;
    }
    _DEMOGRAPHIC_FONTINFO font;
};

class Options : public IVPropertyManager {
public:
    // Only the set named OPTION exists; any other name gets null.
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &option : nullptr; }
    FontOption option;
};

// A confidential mark whose user holds privilege 302 or not.
class Confidential : public CVUIConfidentialImage {
public:
    Confidential(int mode, bool allowed) : CVUIConfidentialImage(mode), m_allowed(allowed) {}

protected:
    // Replaces the privilege query with a fixed answer, so the tests need no logged-in user.
    int MayShowHidden() override { return m_allowed ? 1 : 0; }

private:
    bool m_allowed;
};

// A white picture with the mark drawn over it.
class Canvas {
public:
    explicit Canvas(int side = 512) : side(side)
    {
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a
        // monochrome bitmap, and a bitmap matching it could not show the red and yellow that the
        // tests count.
        bitmap.CreateCompatibleBitmap(&screen, side, side);
        scope = std::make_unique<CSelectedObject>(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        const CRect all(0, 0, side, side);
        memory.FillSolidRect(&all, RGB(255, 255, 255));
    }
    // Pixels of a colour within the box.
    int Count(const CRect& box, COLORREF colour)
    {
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                count += memory.GetPixel(x, y) == colour ? 1 : 0;
        return count;
    }
    int side;
    CDC screen;
    CDC memory;
    CBitmap bitmap;
    // Declared last so that it is destroyed first, ending the selection while the bitmap and the
    // memory DC still exist.
    std::unique_ptr<CSelectedObject> scope;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Joins the marks to their surroundings: the 2D parameter through the host's relations, the font
// options and the resource manager through two static lookups. The lookups carry no context, so
// they find the running fixture through Current().
class ImageStateMarks : public ::testing::Test {
protected:
    ImageStateMarks()
    {
        host.relations.param = &param;
        resources.SetZoom(1.0f);
        Current() = this;
        SetViewerObjectInterfaceUI1(&Lookup);
        SetGlobalObjectInterfaceUI1(&Global);
    }
    // The lookups stay registered after the test, so the pointer is cleared to keep them from
    // reaching a destroyed fixture. From then on Global answers null and Lookup leaves everything
    // to the host.
    ~ImageStateMarks() override { Current() = nullptr; }

    static ImageStateMarks*& Current()
    {
        static ImageStateMarks* current = nullptr;
        return current;
    }
    // Takes over only the property manager, so the marks read this fixture's font; all other ids
    // keep the host's answers.
    static void* Lookup(int id)
    {
        if (id == corbant::kViewerPropertyManager && Current() != nullptr)
            return &Current()->options;
        return Host::Lookup(id);
    }
    // Checks withResources on each call, so a test can take the resource manager away from a mark
    // that already exists.
    static void* Global(int id)
    {
        ImageStateMarks* self = Current();
        return self != nullptr && self->withResources && id == corbant::kGlobalResMngrOrdinary ? &self->resources
                                                                                                 : nullptr;
    }
    // A cell of that side whose only component is the mark.
    template <class T>
    std::unique_ptr<CellView> Cell(int side, T* mark, T** out)
    {
        // The mark takes the same rectangle as its cell, so painting outside it is an error a test
        // can see. The caller has to hold the returned cell for as long as it uses the mark.
        auto cell = std::make_unique<CellView>(0);
        RECT rect{0, 0, side, side};
        cell->CVUIComponent::SetPosition(&rect);
        mark->SetPosition(&rect);
        *out = host.Attach(*cell, mark);
        return cell;
    }

    Host host{4};
    MarkParam param;
    Options options;
    CEXResMngr resources;
    bool withResources = true;
};

// Hidden images with and without privilege 302 in a 40- and a 512-pixel cell: the cover follows
// the privilege alone, the red notice needs room (none at 40 pixels with a font of 10).
TEST_F(ImageStateMarks, AHiddenImageIsCoveredWithoutThePrivilegeAtEverySize)
{
    // With this size NoticeSize gives 0 for a width of 40 and 12 x 10 / 15 = 8 for 512, which is
    // why only the larger cells expect red.
    options.option.font.Size = 10;
    struct Case {
        int mode;
        int side;
        bool allowed;
        bool covered;
        bool notice;
    };
    const Case cases[] = {
        {1, 40, false, true, false}, {1, 40, true, false, false}, {1, 512, false, true, true},
        {1, 512, true, false, true},
    };
    for (const Case& c : cases) {
        param.hiddenImage = 0;
        CVUIConfidentialImage* mark = nullptr;
        auto cell = Cell<CVUIConfidentialImage>(c.side, new Confidential(c.mode, c.allowed), &mark);
        Canvas canvas;
        const CRect inside(0, 0, c.side, c.side);
        const int result = mark->Draw(&canvas.memory);
        const std::string name = "mode " + std::to_string(c.mode) + ", " + std::to_string(c.side) + " px, " +
                                 (c.allowed ? "allowed" : "not allowed");
        // The return value follows the notice and not the cover: a covered 40-pixel cell still
        // returns 0.
        EXPECT_EQ(result, c.notice ? 2 : 0) << name;
        // Cover and notice together replace every white pixel, so a single one left means not
        // covered. Comparing with the flag also catches a cover drawn despite the privilege.
        EXPECT_EQ(canvas.Count(inside, kWhite) == 0, c.covered) << name;
        EXPECT_EQ(canvas.Count(inside, kRed) > 0, c.notice) << name;
        // For a 40-pixel cell this is the strip from column 40 to the right edge; for a 512-pixel
        // cell the box is empty and counts 0.
        EXPECT_EQ(canvas.Count(CRect(c.side, 0, 512, 512), kBlack), 0) << name << ": painted outside the cell";
    }
}

TEST_F(ImageStateMarks, AShownImageOrAMissingResourceManagerLeavesNoNotice)
{
    CVUIConfidentialImage* mark = nullptr;
    auto cell = Cell<CVUIConfidentialImage>(512, new Confidential(1, false), &mark);
    Canvas shown;
    // No image is marked hidden yet, so 2 comes back here with nothing painted, although the user
    // lacks the privilege. The same mark is then drawn twice more under changed conditions, so it
    // must not hold on to earlier answers.
    EXPECT_EQ(mark->Draw(&shown.memory), 2);
    EXPECT_EQ(mark->GetHiddenFlag(), 0);
    EXPECT_EQ(shown.Count(CRect(0, 0, 512, 512), kWhite), 512 * 512);
    // Hidden without a resource manager: still covered, no notice.
    param.hiddenImage = 0;
    withResources = false;
    Canvas covered;
    EXPECT_EQ(mark->Draw(&covered.memory), 0);
    EXPECT_EQ(covered.Count(CRect(0, 0, 512, 512), kBlack), 512 * 512);
    // No parameter: no mark at all.
    host.relations.param = nullptr;
    Canvas none;
    // The return is 0 as in the covered case above; only the pixel count tells the two apart.
    EXPECT_EQ(mark->Draw(&none.memory), 0);
    EXPECT_EQ(none.Count(CRect(0, 0, 512, 512), kWhite), 512 * 512);
}

// Mode 0 judges the instance the cell shows: its hide value, read on every draw.
TEST_F(ImageStateMarks, ModeZeroFollowsTheInstancesHideValue)
{
    const std::wstring xml =
        L"<series><series_instance_uid>9.1</series_instance_uid><modality>CT</modality><instance>"
        L"<sop_instance_uid>9.1.1</sop_instance_uid><image_no>1</image_no>"
        L"<image_info>1|64|64|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance></series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
    CVDataStudyInfo study;
    study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    CVDataUnit unit(&study, CString(L"9.1"), CString(), 1, 1, -1);
    // The cell needs exactly one instance to judge; a parse that yielded none would make the hide
    // checks below meaningless.
    ASSERT_EQ(unit.GetNumOfInstance(), 1);
    host.relations.unit = &unit;
    CVUIConfidentialImage* mark = nullptr;
    auto cell = Cell<CVUIConfidentialImage>(512, new Confidential(0, false), &mark);
    Canvas shown;
    EXPECT_EQ(mark->Draw(&shown.memory), 2);
    EXPECT_EQ(shown.Count(CRect(0, 0, 512, 512), kBlack), 0);
    // Changes the instance behind a mark that has already been drawn, without attaching or
    // resetting it again.
    unit.GetInstanceInfo(0U)->ViewState().SetOldHide(1);
    Canvas hidden;
    EXPECT_EQ(mark->Draw(&hidden.memory), 2);
    EXPECT_EQ(mark->GetHiddenFlag(), 1);
    EXPECT_GT(hidden.Count(CRect(0, 0, 512, 40), kRed), 0) << "the notice stands at the top in mode 0";
    // Rows 200 to 299 lie around the middle of the cell, so red here would mean the notice had
    // been centred.
    EXPECT_EQ(hidden.Count(CRect(0, 200, 512, 300), kRed), 0);
    // The local unit is destroyed at the end of this test while the host lives on with the
    // fixture, so the host gets its own unit back.
    host.relations.unit = &host.unit;
}

// The size is (k - 1) x font size / 15 x factor, limited to k and cut to a whole number, where k
// grows with the cell's width. The cases cover a result below 1, which means no notice, one
// exactly at the limit, one cut down from 12.8 and one held at 13.
TEST_F(ImageStateMarks, NoticeSizeFollowsTheCellWidth)
{
    EXPECT_EQ(CVUIConfidentialImage::NoticeSize(40, 10, 1.0), 0);   // (2 - 1) x 10 / 15 = 0.67
    EXPECT_EQ(CVUIConfidentialImage::NoticeSize(40, 30, 1.0), 2);   // 2, at most k = 2
    EXPECT_EQ(CVUIConfidentialImage::NoticeSize(512, 16, 1.0), 12); // k = 13: 12 x 16 / 15 = 12.8
    EXPECT_EQ(CVUIConfidentialImage::NoticeSize(512, 16, 1.5), 13); // 19.2, at most 13
}

// Deleted, failed (both modes) and message cells: black with yellow text, or untouched.
TEST_F(ImageStateMarks, DeletedFailedAndMessageCellsAreBlackWithYellowText)
{
    // The canvas is 512 pixels wide, so the counts are limited to the 300-pixel cell; the rest
    // stays white whatever the mark does.
    const CRect cell(0, 0, 300, 300);
    {
        CVUIDeleteImage* mark = nullptr;
        auto view = Cell<CVUIDeleteImage>(300, new CVUIDeleteImage(), &mark);
        Canvas kept;
        EXPECT_EQ(mark->Draw(&kept.memory), 2);
        EXPECT_EQ(kept.Count(cell, kBlack), 0);
        // This stays set for the blocks below, so their untouched cells also show that the error
        // and message marks ignore the deleted state.
        param.deletedImage = 0;
        Canvas deleted;
        EXPECT_EQ(mark->Draw(&deleted.memory), 0);
        EXPECT_GT(deleted.Count(cell, kYellow), 0);
        EXPECT_EQ(deleted.Count(cell, kWhite), 0);
    }
    {
        CVUIErrorImage* mark = nullptr;
        auto view = Cell<CVUIErrorImage>(300, new CVUIErrorImage(1), &mark);
        Canvas fine;
        EXPECT_EQ(mark->Draw(&fine.memory), 2);
        EXPECT_EQ(fine.Count(cell, kBlack), 0);
        // Display info with no picture in it is what turns this mark to failed; before the call
        // the same mark left the cell alone.
        mark->SetDibInfo(_DISPLAY_INFO());
        Canvas failed;
        EXPECT_EQ(mark->Draw(&failed.memory), 0);
        EXPECT_GT(failed.Count(cell, kYellow), 0);
        EXPECT_EQ(failed.Count(cell, kWhite), 0);
    }
    {
        // Mode 0 needs the cell's frame, which this unit has not: nothing is drawn.
        CVUIErrorImage* mark = nullptr;
        auto view = Cell<CVUIErrorImage>(300, new CVUIErrorImage(0), &mark);
        mark->SetDibInfo(_DISPLAY_INFO());
        Canvas none;
        // Returns 0 like the failed cell above, but without painting, so the pixel count is what
        // separates the two modes.
        EXPECT_EQ(mark->Draw(&none.memory), 0);
        EXPECT_EQ(none.Count(cell, kBlack), 0);
    }
    {
        cvUIDisplayMsg* mark = nullptr;
        auto view = Cell<cvUIDisplayMsg>(300, new cvUIDisplayMsg(0), &mark);
        Canvas quiet;
        EXPECT_EQ(mark->Draw(&quiet.memory), 0);
        EXPECT_EQ(quiet.Count(cell, kBlack), 0);
        param.message = 1;
        Canvas asked;
        // The codes run opposite to the deleted mark's: here 2 goes with a painted message and 0
        // with an untouched cell.
        EXPECT_EQ(mark->Draw(&asked.memory), 2);
        EXPECT_GT(asked.Count(cell, kYellow), 0);
        EXPECT_EQ(asked.Count(cell, kWhite), 0);
    }
}

// A failed cell (no picture, or 10424 set or unanswered) swallows drags and keys (3); a good
// one lets them by.
TEST_F(ImageStateMarks, AFailedCellSwallowsDragsAndKeys)
{
    struct Case {
        const char* name;
        int failed;  // 10424's answer, -1 for none
        int expected;
    };
    const Case cases[] = {{"loaded", 0, 0}, {"failed", 1, 3}, {"unanswered", -1, 3}};
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            CellView view(0);
            // The casts give both branches one type; pointers to two different derived classes
            // have no common type for the conditional operator.
            CVUIComponent* mark = kind == 0 ? static_cast<CVUIComponent*>(new CVUIErrorImage(0))
                                            : static_cast<CVUIComponent*>(new cvUIDisplayMsg(0));
            host.Attach(view, mark);
            // Set before Reset, so the reset and the input calls after it meet the same answer.
            // Reset itself returns 0 even for a failed cell.
            param.failed = c.failed;
            EXPECT_EQ(mark->Reset(), 0);
            POINT at{20, 20};
            EXPECT_EQ(mark->StartDragging(1, &at), c.expected) << c.name << " " << kind;
            EXPECT_EQ(mark->Dragging(1, &at), c.expected) << c.name << " " << kind;
            EXPECT_EQ(mark->EndDragging(1, &at), c.expected) << c.name << " " << kind;
            EXPECT_EQ(mark->KeyDown(40, 1, 0), c.expected) << c.name << " " << kind;
        }
    }
    // A picture handed over clears the failure.
    CVUIErrorImage mark(0);
    CVDib dib;
    _DISPLAY_INFO info;
    info.dib = &dib;
    mark.SetDibInfo(info);
    EXPECT_EQ(mark.GetErrorFlag(), 0);
    POINT at{1, 1};
    EXPECT_EQ(mark.StartDragging(1, &at), 0);
}

TEST_F(ImageStateMarks, ALongTextIsCutWithDotsToFitTheWidth)
{
    // The canvas may be narrower than the 120 pixels asked for: text is measured with the DC's
    // font, not against the bitmap's size.
    Canvas canvas(64);
    const CString text(L"Memory Allocation Failed. Please restart the viewer.");
    const CString cut = imagemark::ShortenToWidth(&canvas.memory, text, 120);
    // The measured width includes the dots, so room for them has to come out of the 120 pixels.
    EXPECT_LE(canvas.memory.GetTextExtent(cut).cx, 120);
    EXPECT_EQ(cut.Right(3), CString(L"..."));
    // Without its three dots the result must be an unchanged beginning of the text: a cut of 12
    // characters has to match the first 9.
    EXPECT_EQ(text.Left(cut.GetLength() - 3), cut.Left(cut.GetLength() - 3));
    // A text that already fits comes back whole and without dots.
    EXPECT_EQ(imagemark::ShortenToWidth(&canvas.memory, CString(L"Open Failed"), 400), CString(L"Open Failed"));
}

} // namespace imagestatemarkstest
