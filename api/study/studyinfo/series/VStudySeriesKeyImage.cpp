// Key images of the study, as key-object series mark them.
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/studyinfo/series/VStudySeries.h"

// Marks an image by setting state 4 on the first usable match among the image series, passing over
// KO, SR and PR series, and answers 1, or 0 when nothing matches.
int CVStudySeries::SetAsKeyImage(CString sopInstanceUID, int frameIndex)
{
    for (const auto& series : m_imageSeries) {
        const CString modality = series->GetRealModality();
        if (modality.CompareNoCase(L"KO") == 0 || modality.CompareNoCase(L"SR") == 0 ||
            modality.CompareNoCase(L"PR") == 0)
            continue;
        CVDataInstanceInfo* instance = series->GetInstanceInfo(sopInstanceUID);
        if (instance == nullptr)
            continue;
        // A single-frame instance takes the mark itself whatever frameIndex says; otherwise the
        // frame takes it, and a missing frame sends the search on to the next series.
        if (instance->GetFrameCount() <= 1) {
            instance->Identity().SetKOState(4);
            return 1;
        }
        if (CVDataFrameInfo* frame = instance->GetFrameInfo(frameIndex)) {
            frame->SetKOState(4);
            return 1;
        }
    }
    return 0;
}
