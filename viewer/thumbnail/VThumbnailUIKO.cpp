/*
 * Chooses the texts for one thumbnail cell and draws them with an outline over whatever the cell
 * already shows. MakeTexts reads the thumbnail's parameters and the study data through a mark
 * context and fills a Texts value; Draw then lays that value out. An empty label means nothing is
 * drawn, and keyOnly cuts the layout down to the label alone. In mode 0 the label describes the
 * series, in other modes the single image.
 */
#include "viewer/thumbnail/VThumbnailUIKO.h"

#include "Ylvane/XFontDC.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "viewer/thumbnail/VThumbnailMarkContext.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"

#include <cmath>

namespace thumbnailuiko {

// The toolbox's thumbnail options are not kept yet: the description and the series order
// read as off.
constexpr int kSeriesDescription = 0;
constexpr int kSeriesOrder = 0;

// Returns the label and fills the two other texts only where they apply, so the caller must pass
// them in empty. The cases are tested from the widest to the narrowest: whole study, combined
// series, plain series.
CString SeriesModeLabel(CVThumbnailMarkContext& c, CString& description, CString& sequences)
{
    CString label;
    CVDataStudyInfo* study = c.study;
    // Several series together with a unit of a single instance give a label for the whole study.
    // Series of 10, 20 and 5 images read "C/35"; a series that cannot be fetched is left out of
    // the sum.
    if (study->GetNumOfSeries() >= 2 && c.unit->GetNumOfInstance() == 1) {
        int total = 0;
        for (int i = 0; i < study->GetNumOfSeries(); ++i)
            if (CVDataSeriesInfo* each = study->GetSeriesInfo(i))
                total += each->GetInstanceCount();
        label.Format(L"C/%d", total);
        return label;
    }
    const CString uid = c.series->GetSeriesUID(1, -1);
    if (CVDataSeriesInfo* combined = study->GetCombineSourceSeries(uid)) {
        const int count = combined->GetCombineSeriesCount();
        CVDataSeriesInfo* last = count > 0 ? combined->GetCombinedSeriesInfo(count - 1) : nullptr;
        // Both ends of the range come from the combined series when it has parts: first number 3,
        // last part 5 and 120 images read "3-5/120". Without parts, the cell's own series number
        // stands at both ends.
        const CString first = last != nullptr ? combined->GetSeriesNO() : c.series->GetSeriesNO();
        const CString end = last != nullptr ? last->GetSeriesNO() : c.series->GetSeriesNO();
        label.Format(L"%s-%s/%d", static_cast<LPCWSTR>(first), static_cast<LPCWSTR>(end), combined->GetInstanceCount());
        if (kSeriesDescription != 0)
            description = combined->GetSeriesDescription();
        return label;
    }
    // For series 4 with 30 images the label is "4/30", or "4/(30)" when the series is multi-frame.
    if (kSeriesOrder != 0)
        label.Format(L"%d/%d", c.index + 1, c.series->GetConcateImageCount());
    else if (c.series->IsMultiFrameSeries() != 0)
        label.Format(L"%s/(%d)", static_cast<LPCWSTR>(c.series->GetSeriesNO()), c.series->GetConcateImageCount());
    else
        label.Format(L"%s/%d", static_cast<LPCWSTR>(c.series->GetSeriesNO()), c.series->GetConcateImageCount());
    // One sequence is not worth a mark: the text stays empty and Draw then skips it.
    if (c.series->GetSequenceCount() >= 2)
        sequences.Format(L"%d", c.series->GetSequenceCount());
    if (kSeriesDescription != 0)
        description = c.series->GetSeriesDescription();
    return label;
}

} // namespace thumbnailuiko

// The first match wins: key object, then monitor layout, then series or image label. Texts comes
// back with an empty label when the context is not ready or the instance or series is absent.
CVThumbnailUIKO::Texts CVThumbnailUIKO::MakeTexts()
{
    Texts texts;
    CVThumbnailMarkContext c(this);
    if (!c.Ready())
        return texts;
    int keyObject = 0;
    if (c.thumbnail != nullptr)
        c.thumbnail->GetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kKeyObject, c.index), &keyObject, nullptr);
    if (keyObject != 0) {
        texts.label = L"KEY";
        texts.keyOnly = 1;
        return texts;
    }
    if (!c.MonitorLayoutText().IsEmpty()) {
        texts.label = L"E";
        texts.keyOnly = 1;
        return texts;
    }
    if (c.instance == nullptr || c.series == nullptr)
        return texts;
    if (c.set->GetMode() == 0) {
        texts.label = thumbnailuiko::SeriesModeLabel(c, texts.description, texts.sequences);
    } else {
        // Series 4, instance 12 reads "4/12", so here the number after the slash is an instance
        // number and not a count.
        texts.label.Format(L"%s/%d", static_cast<LPCWSTR>(c.series->GetSeriesNO()), c.instance->GetInstanceNo());
        if (thumbnailuiko::kSeriesDescription != 0 && c.thumbnail != nullptr)
            texts.description = c.thumbnail->GetViewLabel();
    }
    return texts;
}

int CVThumbnailUIKO::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    Texts texts;
    // An exception while the study data is read costs this cell its text but does not break off
    // the painting of the others.
    try {
        texts = MakeTexts();
    } catch (...) {
        ZeltoTraceEx(L"[ CVThumbnailUIKO ] Exception when get study information.\n");
        return 0;
    }
    CVThumbnailMarkContext c(this);
    if (!c.Ready() || texts.label.IsEmpty())
        return 0;
    CFont font;
    // The font size follows the window ratio: 15 at ratio 1.0, 30 at 2.0, with fractions cut off.
    c.MakeFont(font, static_cast<int>(15 * c.ratio));
    // Declared after the font, so it is destroyed first, while the font still exists.
    const CXFontDC fontScope(dc, &font);
    const CRect cell = c.rect;
    if (texts.keyOnly != 0) {
        CVThumbnailMarkContext::DrawOutlined(dc, texts.label, cell, DT_LEFT | DT_TOP | DT_SINGLELINE, c.colour);
        return 2;
    }
    CRect label(cell.left, cell.top + 5, cell.right, cell.bottom);
    CVThumbnailMarkContext::DrawOutlined(dc, texts.label, label, DT_LEFT | DT_TOP | DT_SINGLELINE, c.colour);
    // DT_CALCRECT measures without drawing and changes the rectangle it is given, hence the copy.
    // The returned text height places the description right under the label.
    CRect measured = label;
    const int line = dc->DrawText(texts.label, &measured, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
    int sequenceTop = label.top;
    if (!texts.description.IsEmpty()) {
        CRect description(cell.left, label.top + line, cell.right, cell.bottom);
        const unsigned int format = thumbnailuiko::kSeriesDescription == 2 ? DT_LEFT | DT_TOP | DT_WORDBREAK
                                                                           : DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS;
        CVThumbnailMarkContext::DrawOutlined(dc, texts.description, description, format, c.colour);
        sequenceTop = description.top;
    }
    if (!texts.sequences.IsEmpty()) {
        // The text is aligned to the bottom right, so the top chosen above only limits the area
        // and does not move the text.
        CRect sequences(cell.left, sequenceTop, cell.right, cell.bottom);
        CVThumbnailMarkContext::DrawOutlined(dc, texts.sequences, sequences, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                                             c.colour);
    }
    return 2;
}
