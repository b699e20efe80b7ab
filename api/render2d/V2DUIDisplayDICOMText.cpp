// The texts of the DICOM overlay: the corner fields and the right-bottom view-state column.
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IXInfoFromServer.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/V2DUIDisplayDICOMState.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/instance/VDataInstanceInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace v2duidisplaydicomtext {

// Collects the overlay's texts, measures them and places them in cell coordinates, taking
// everything about the current drawing from the shared DrawState. Corner fields are fetched and
// formatted one by one, then laid out in rows whose height follows the largest font. The
// view-state column passes one rectangle from helper to helper, and each line moves it up before
// drawing, so the order of calls is the order from bottom to top. The progress line also leaves
// the percentage and the clickable rectangle in members for later mouse handling. Notices are
// stacked separately above the bottom orientation letters.
enum CornerPlace { kLeftTop, kRightTop, kLeftBottom };

// DICOM tags with the group in the high sixteen bits and the element in the low ones: (0020,0013)
// and (0020,4000).
constexpr unsigned int kTagInstanceNumber = 0x00200013;
constexpr unsigned int kTagImageComments = 0x00204000;

// A parameter of the view by packed id; the starting value when it does not answer.
template <typename T>
T ViewValue(IVParameter* params, std::uint64_t id, T fallback)
{
    T value = fallback;
    // On -1 the fallback is returned rather than the local value, so nothing written by a failed
    // read gets through.
    if (params == nullptr || params->GetParam(id, &value, nullptr) == -1)
        return fallback;
    return value;
}

std::uint64_t Id2DOfCell(unsigned int id, int index)
{
    return CVParamIDGen::GenID(CString(L"2D"), 0, id, index);
}

// An id with neither function name nor cell index, for the window's LUT function and strength,
// which are read for the view and not for a cell.
std::uint64_t BareId(unsigned int id)
{
    return static_cast<std::uint64_t>(id);
}

} // namespace v2duidisplaydicomtext

// Builds prefix, value and suffix. An empty value is replaced by the default inside them, so
// prefix "Age: " and default "-" give "Age: -"; when the lookup itself answers 0 the bare default
// is returned.
CString CV2DUIDisplayDICOM::GetDisplayInfo(unsigned int tag, int fromHeader, int cellRow, int frame,
                                           const CString& format, const CString& prefix, const CString& suffix,
                                           const CString& empty)
{
    CVDataUnit* unit = HostDataUnit();
    if (unit == nullptr)
        return prefix + empty + suffix;
    CString text;
    CString numberFormat = format;
    // Local copies, because the lookup takes pointers. The spine label below still uses the
    // caller's row.
    int row = cellRow;
    int column = frame;
    if (unit->GetDICOMInfo(tag, fromHeader, &text, &row, &column, &numberFormat) == 0)
        return empty;
    if (tag == v2duidisplaydicomtext::kTagInstanceNumber) {
        AddSpineLabelString(text, cellRow);
    } else if (tag == v2duidisplaydicomtext::kTagImageComments) {
        auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
        const int limit = server != nullptr ? server->GetCommentLengthLimit() : 0;
        // A limit of 0 turns shortening off. With limit 5, "abcdefgh" becomes "abcde...", so the
        // dots come on top of the limit.
        if (limit > 0 && text.GetLength() > limit) {
            // The head is a string of its own because Format overwrites the text it would
            // otherwise be reading from.
            const CString head = text.Left(limit);
            text.Format(L"%s...", static_cast<LPCWSTR>(head));
        }
    }
    if (text.IsEmpty())
        text = empty;
    return prefix + text + suffix;
}

// Tells which exam the image belongs to relative to the main study: "[*]" for the main study
// itself, otherwise the related-exam mark in brackets, with the CS mark tried second. Empty when
// the study cannot be reached or no mark exists.
CString CV2DUIDisplayDICOM::ExamMark(const v2duidisplaydicom::DrawState& s)
{
    CVDataSeriesInfo* series = s.instance != nullptr ? s.instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    if (study == nullptr)
        return CString();
    if (study->GetStudyUID().CompareNoCase(s.mainStudyUID) == 0)
        return L"[*]";
    CString mark = CVDataStudyInfo::GetRelatedExamMark(s.mainStudyUID, study->GetStudyUID());
    if (mark.IsEmpty())
        mark = CVDataStudyInfo::GetCSRelatedExamMark(s.mainStudyUID, study->GetStudyUID());
    return mark.IsEmpty() ? CString() : L"[" + mark + L"]";
}

void CV2DUIDisplayDICOM::DrawCorners(v2duidisplaydicom::DrawState& s)
{
    using namespace v2duidisplaydicomtext;
    auto layout = std::make_unique<SLayout4Demographic>();
    // The layout key picks the field lists. Each list is flat, three fields to a row, and an empty
    // one draws nothing.
    s.properties->GetProperty(corbant::kPropDicomDisplayLT, &layout->m_topLeft, &s.layoutKey);
    s.properties->GetProperty(corbant::kPropDicomDisplayRT, &layout->m_topRight, &s.layoutKey);
    s.properties->GetProperty(corbant::kPropDicomDisplayLB, &layout->m_bottomLeft, &s.layoutKey);
    DrawCorner(s, layout->m_topLeft.data(), static_cast<int>(layout->m_topLeft.size()), kLeftTop);
    DrawCorner(s, layout->m_topRight.data(), static_cast<int>(layout->m_topRight.size()), kRightTop);
    DrawCorner(s, layout->m_bottomLeft.data(), static_cast<int>(layout->m_bottomLeft.size()), kLeftBottom);
}

// One corner as rows of three items, "|" between items that have text.
void CV2DUIDisplayDICOM::DrawCorner(v2duidisplaydicom::DrawState& s, const SDcmFieldInfo* fields, int count, int corner)
{
    using namespace v2duidisplaydicom;
    using namespace v2duidisplaydicomtext;
    // Only full rows count: 7 fields make 2 rows.
    const int rows = count / 3;
    const int right = s.width - s.margin;
    int top = s.margin;
    int band = s.height - s.margin;
    const CString mark = corner == kLeftTop ? ExamMark(s) : CString();
    for (int step = 0; step < rows; ++step) {
        // The left-bottom corner is built upwards, so its rows are taken last to first: with 4
        // rows the order is 3, 2, 1, 0 and the last one lies at the bottom.
        const int r = corner == kLeftBottom ? rows - 1 - step : step;
        CString texts[3];
        CSize sizes[3] = {CSize(0, 0), CSize(0, 0), CSize(0, 0)};
        bool used[3] = {false, false, false};
        for (int k = 0; k < 3; ++k) {
            const SDcmFieldInfo& f = fields[3 * r + k];
            // With demographics switched off, only fields marked to show regardless remain. A
            // skipped field keeps an empty text and zero size, so it takes no room in the row.
            used[k] = s.demographic != 0 || f.m_alwaysShow != 0;
            if (used[k])
                texts[k] = GetDisplayInfo(f.m_tag, f.m_headerValue, s.cellRow, s.frame, f.m_format, f.m_prefix,
                                          f.m_suffix, f.m_default);
        }
        // Added before the separators are decided, so a mark alone counts as text and the next
        // item gets its "|".
        if (corner == kLeftTop && r == 0 && used[0])
            texts[0] = mark + texts[0];
        if (!texts[1].IsEmpty() && !texts[0].IsEmpty())
            texts[1] = L"|" + texts[1];
        // Looks at both earlier items, so "A", "", "C" becomes "A", "", "|C" and a lone third item
        // gets no bar.
        if (!texts[2].IsEmpty() && (!texts[0].IsEmpty() || !texts[1].IsEmpty()))
            texts[2] = L"|" + texts[2];
        // Fonts live until the row is drawn, since the same font must be selected for measuring
        // and for drawing, or the items would overlap or drift apart.
        std::unique_ptr<CFont> fonts[3];
        for (int k = 0; k < 3; ++k) {
            if (!used[k])
                continue;
            fonts[k] = std::make_unique<CFont>();
            const SDcmFieldInfo& f = fields[3 * r + k];
            GetDemographicFont(s.dc, f.m_fontSize, f.m_fontFace, s.baseHeight, fonts[k].get());
            sizes[k] = s.dc->GetTextExtent(texts[k]);
        }
        s.dc->SelectObject(s.baseFont);
        // A row is at least one base line high, even when its texts are all empty.
        const int rowHeight = GetMaxHeight(sizes[0], sizes[1], sizes[2], s.lineHeight);
        const int w1 = sizes[0].cx;
        const int w2 = sizes[1].cx;
        const int w3 = sizes[2].cx;
        CRect rects[3];
        UINT format = kLeftSingleLine;
        if (corner == kLeftTop) {
            // Items follow each other by measured width: margin 4 and widths 50 and 30 put them at
            // 4, 54 and 84.
            const int xs[3] = {s.margin, s.margin + w1, s.margin + w1 + w2};
            for (int k = 0; k < 3; ++k)
                rects[k] = s.Cell(xs[k], top, right, top + rowHeight + 2);
            top += rowHeight + 2;
        } else if (corner == kRightTop) {
            format = kRightSingleLine;
            // Here the right ends are fixed and the text is right-aligned to them: with the edge
            // at 500 and widths 30 and 20 for the last two, the ends are 450, 480 and 500.
            const int ends[3] = {right - w2 - w3, right - w3, right};
            for (int k = 0; k < 3; ++k)
                rects[k] = s.Cell(0, top, ends[k], top + rowHeight + 2);
            top += rowHeight;
        } else {
            // Moved up before the rectangles are made, because they hang down from this line.
            band -= rowHeight + 2;
            const int xs[3] = {s.margin, s.margin + w1, s.margin + w1 + w2};
            for (int k = 0; k < 3; ++k)
                rects[k] = s.Cell(xs[k], band, right, band + s.lineHeight);
        }
        for (int k = 0; k < 3; ++k) {
            if (!used[k] || texts[k].IsEmpty())
                continue;
            s.dc->SelectObject(fonts[k].get());
            DrawTextW(s.dc, texts[k], rects[k], format, s.textColour, 0);
        }
        // The base font goes back into the DC before this row's fonts are destroyed at the end of
        // the pass; a font must not be deleted while selected.
        s.dc->SelectObject(s.baseFont);
    }
}

// The right-bottom column grows upwards from the bottom margin, one line height a line.
void CV2DUIDisplayDICOM::DrawViewState(v2duidisplaydicom::DrawState& s)
{
    using namespace v2duidisplaydicom;
    using namespace v2duidisplaydicomtext;
    // Two zeros stand for no slab, and stay if the parameter does not answer.
    int slab[2] = {0, 0};
    if (s.params != nullptr)
        s.params->GetParam(Id2DOfCell(corbant::kView2DSlabRange, s.cellRow), slab, nullptr);
    const CString freeText =
        ViewValue<CString>(s.params, Id2DOfCell(corbant::kImage2DFilterText, s.cellRow), CString());
    // Kept in a member because DrawProgressLine shows it and the percentage picker starts from it.
    m_progressive = ViewValue<int>(s.params, Id2DOfCell(corbant::kImage2DProgress, s.cellRow), 0);
    const int width = static_cast<int>(s.dc->GetTextExtent(CString(L"Zoom : 142.55%%")).cx);
    // Starts one line below its first place, as each line moves up before drawing: with height
    // 512, margin 4 and line height 16 it starts at 508 and the first text is drawn at 492.
    CRect line =
        s.Cell(s.width - s.margin - width, s.height - s.margin, s.width - s.margin, s.height - s.margin + s.lineHeight);
    // The move is part of drawing a line, so a line that is left out leaves no gap.
    auto next = [&](const CString& text, UINT format) {
        line.OffsetRect(0, -s.lineHeight);
        DrawTextW(s.dc, text, line, format, s.textColour, 0);
    };
    // A cell past the images shown has no window and no loading to tell of.
    const bool hasImage = s.cellRow >= 0 && s.unit->GetFrameInfo(static_cast<unsigned int>(s.cellRow)) != nullptr;
    if (s.windowing != 0 && hasImage)
        DrawWindowLines(s, line);
    if (s.zoomLine != 0) {
        // The fallback 0 also means that no zoom is known, and the line is left out. A factor of
        // 1.4255 is shown as 142.55%.
        const double zoom = ViewValue<double>(s.params, Id2DOfCell(corbant::kImage2DZoom, s.cellRow), 0.0);
        if (zoom > 0.0) {
            CString text;
            text.Format(L"Zoom : %4.2f%%", static_cast<double>(static_cast<float>(zoom * 100.0)));
            next(text, kLeftSingleLine);
        }
    }
    if (IsCurrentCinePlaying()) {
        CString text;
        // The measured rate is read at index 0, not at the cell's row.
        text.Format(L"FPS:%.1f", static_cast<double>(
                                     ViewValue<float>(s.params, Id2DOfCell(corbant::kImage2DMeasuredRate, 0), 1.0F)));
        next(text, kLeftSingleLine);
    }
    // From here on the lines may be longer than the zoom text, so the rectangle is widened to the
    // left margin and the texts are right-aligned. The origin is added because the rectangle is
    // already in DC coordinates.
    line.left = s.origin.x + s.margin;
    if (slab[0] != 0 || slab[1] != 0) {
        CString text;
        text.Format(L"Slab : %d ~ %d", slab[0], slab[1]);
        next(text, kRightSingleLine);
    }
    if (!freeText.IsEmpty())
        next(freeText, kRightSingleLine);
    if (hasImage)
        DrawProgressLine(s, line);
    else
        m_hotRect.SetRectEmpty();
}

// The rectangle is taken by reference, so the caller goes on above the last line drawn here.
void CV2DUIDisplayDICOM::DrawWindowLines(v2duidisplaydicom::DrawState& s, CRect& line)
{
    using namespace v2duidisplaydicom;
    using namespace v2duidisplaydicomtext;
    const int width = ViewValue<int>(s.params, Id2DOfCell(corbant::kWindowWidth, s.cellRow), 0);
    const int centre = ViewValue<int>(s.params, Id2DOfCell(corbant::kWindowCentre, s.cellRow), 0);
    const int present = ViewValue<int>(s.params, Id2DOfCell(corbant::kWindowHasVOI, s.cellRow), 0);
    const int inUse = ViewValue<int>(s.params, Id2DOfCell(corbant::kWindowUseVOI, s.cellRow), 0);
    const int showDescription = ViewValue<int>(s.params, Id2DOfCell(corbant::kImage2DVOICount, s.cellRow), 1);
    const CString description =
        ViewValue<CString>(s.params, Id2DOfCell(corbant::kWindowDescription, s.cellRow), CString());
    auto next = [&](const CString& text) {
        line.OffsetRect(0, -s.lineHeight);
        DrawTextW(s.dc, text, line, kLeftSingleLine, s.textColour, 0);
    };
    // A VOI LUT that is both present and in use takes the place of the LUT function line; if
    // either is missing, the function and its strength are shown, for example "SIGMOID, 1.00".
    if (present != 0 && inUse != 0) {
        next(L"VOI LUT applied");
    } else {
        const CString function = ViewValue<CString>(s.params, BareId(corbant::kWindowLUTFunction), CString());
        if (!function.IsEmpty()) {
            CString text;
            text.Format(L"%s, %.2lf", static_cast<LPCWSTR>(function),
                        static_cast<double>(ViewValue<float>(s.params, BareId(corbant::kWindowLUTStrength), 0.0F)));
            next(text);
        }
    }
    // The fallback for the switch is 1, so a description is shown when that parameter does not
    // answer.
    if (showDescription > 0 && !description.IsEmpty())
        next(description);
    CString ww = L"WW :";
    CString wl = L"WL :";
    // Widths 0 and -1 count as no window: the labels stay, without numbers.
    if (width != -1 && width != 0) {
        ww.Format(L"WW : %d", width);
        wl.Format(L"WL : %d", centre);
    }
    next(ww);
    // Drawn second, so the level stands above the width.
    next(wl);
}

void CV2DUIDisplayDICOM::DrawProgressLine(v2duidisplaydicom::DrawState& s, CRect& line)
{
    using namespace v2duidisplaydicom;
    // At 100 there is nothing left to tell; the line goes and the rectangle is emptied with it, so
    // there is no number to click.
    if (m_progressive == 100) {
        m_hotRect.SetRectEmpty();
        return;
    }
    CString number;
    // The spaces are part of the measured number and widen the area that can be clicked.
    number.Format(L" %d ", m_progressive);
    line.OffsetRect(0, -s.lineHeight);
    DrawTextW(s.dc, L"P :" + number + L"%", line, kRightSingleLine, s.textColour, 0);
    const int numberWidth = static_cast<int>(s.dc->GetTextExtent(number).cx);
    const int percentWidth = static_cast<int>(s.dc->GetTextExtent(CString(L"%")).cx);
    // Kept in cell coordinates, as the clicks reach the component.
    m_hotRect =
        CRect(line.right - numberWidth - percentWidth - 1, line.top, line.right - percentWidth + 1, line.bottom);
    if (m_hover != 1)
        return;
    // Both pens are declared before the scope, so the scope ends first and puts the old pen back
    // before they are destroyed. Keep this order.
    CPen light(PS_SOLID, 1, 0xC8C8C8);
    CPen dark(PS_SOLID, 1, 0x323232);
    // The scope puts back the pen that was there before the light one.
    const CSelectedObject penScope(s.dc->GetSafeHdc(), light.GetSafeHandle());
    // One continuous path: light along the top and left, then dark along the bottom and right from
    // where the light pen stopped, which gives a raised look.
    s.dc->MoveTo(m_hotRect.right, m_hotRect.top);
    s.dc->LineTo(m_hotRect.left, m_hotRect.top);
    s.dc->LineTo(m_hotRect.left, m_hotRect.bottom);
    s.dc->SelectObject(&dark);
    s.dc->LineTo(m_hotRect.right, m_hotRect.bottom);
    s.dc->LineTo(m_hotRect.right, m_hotRect.top);
}

// Splits the notice at "~" and stacks the lines upwards, keeping their reading order. The lowest
// stays one line height plus the given lines above the bottom margin, clear of the orientation
// letters.
void CV2DUIDisplayDICOM::DrawNoticeLines(v2duidisplaydicom::DrawState& s, const CString& notice, int linesBelow)
{
    std::vector<CString> lines;
    int start = 0;
    for (int at = notice.Find(L'~'); at >= 0; at = notice.Find(L'~', start)) {
        lines.push_back(notice.Mid(start, at - start));
        start = at + 1;
    }
    // The rest after the last "~", or the whole notice when there is none, so there is always at
    // least one line. "a~~b" gives three, the middle one empty.
    lines.push_back(notice.Mid(start));
    const int n = static_cast<int>(lines.size());
    const int bottom = s.height - s.margin;
    for (int i = 1; i <= n; ++i) {
        // For "a~b" with nothing below, "a" gets 2 and "b" gets 1, so "b" is the lower one.
        const int above = n - i + 1 + linesBelow;
        DrawTextW(s.dc, lines[static_cast<size_t>(i - 1)],
                  s.Cell(0, bottom - (above + 1) * s.lineHeight, s.width, bottom - above * s.lineHeight),
                  v2duidisplaydicom::kCentreSingleLine, s.textColour, 0);
    }
}

void CV2DUIDisplayDICOM::DrawNotices(v2duidisplaydicom::DrawState& s)
{
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (s.instance == nullptr || server == nullptr)
        return;
    int shownLines = 0;
    if (s.instance->Locations().IsMainLocation() == 0) {
        const CString notice = server->GetLocationNotice();
        if (!notice.IsEmpty()) {
            DrawNoticeLines(s, notice, 0);
            // Must count as DrawNoticeLines splits, one more than the number of "~". A location
            // notice of two lines lifts the tomosynthesis notice by two, so the two do not
            // overlap.
            shownLines = 1;
            for (int at = notice.Find(L'~'); at >= 0; at = notice.Find(L'~', at + 1))
                ++shownLines;
        }
    }
    if (s.instance->GetMammoMGType() == 1) {
        const CString notice = server->GetTomosynthesisNotice();
        if (!notice.IsEmpty())
            DrawNoticeLines(s, notice, shownLines);
    }
}
