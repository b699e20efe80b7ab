// Key images of the study, as key-object series mark them.
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

// Tries the image series in order and marks the frame in the first one that holds both the
// instance and that frame index; 2 means marked, 0 means no series had it.
int CVDataStudyInfo::SetAsKeyImage(CString sopInstanceUID, int frameIndex)
{
    for (CVDataSeriesInfo* series : m_imageSeries) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(sopInstanceUID);
        CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(frameIndex) : nullptr;
        if (frame != nullptr) {
            frame->SetKOState(4);
            return 2;
        }
    }
    return 0;
}
