// The change flags of a study's records and the key object selection document of its key
// images, written through the key-object manager (the one writer of such documents).
#include "viewer/loading/VDataManager.h"

#include "Ambrel/DcmObject.h"
#include "Keldra/KIObject.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVLoader.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKOManager.h"

namespace vdatamanagerkeyimages {

// Reports and sets the change flags of a study's records, and writes the document that names its
// key images. ForEachImageInstance is the shared walk: FindUpdatedItems gathers flags through it,
// SetUpdatedFlags writes them, and SaveKeyObjectSelection collects references. States 1 and 5 mark
// a key image, on the instance for a single frame and on each frame otherwise. Saving can itself
// raise a state when the option for annotated images is on.
bool IsKeyImageState(int state)
{
    return state == 1 || state == 5;
}

// An annotated image becomes a key image when the site asks for it: 0 turns 1, 4 turns 5.
int PromotedState(int state, bool annotated)
{
    if (!annotated)
        return state;
    // Other states pass through, so a second save does not change a state again: 1 stays 1 and 5
    // stays 5.
    return state == 0 ? 1 : state == 4 ? 5 : state;
}

// Gives 0 when the property manager or its OPTION set is absent, which the caller reads as
// switched off.
int OptionValue(UINT id)
{
    int value = 0;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
        options->GetProperty(id, &value, nullptr);
    return value;
}

// Frame numbers as DICOM counts them, from 1; a single-frame image is referenced without one.
KIObject Reference(CVDataStudyInfo& study, CVDataSeriesInfo& series, CVDataInstanceInfo& instance, int frame)
{
    // Stays empty for a negative frame, the sign for a single-frame image; frame 0 becomes "1".
    CString number;
    if (frame >= 0)
        number.Format(L"%d", frame + 1);
    return KIObject(study.GetStudyUID(), series.GetSeriesUID(1, 0), instance.Identity().GetSOPClassUID(),
                    instance.GetSOPInstanceUID(), number, L"", L"", L"");
}

// Calls visit for each instance of the study in series order. Missing series and instances are
// skipped, so visit can take plain references. A series without instances gets no call, so series
// flags need a loop of their own.
template <typename Visit>
void ForEachImageInstance(CVDataStudyInfo& study, Visit visit)
{
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
                visit(*series, *instance);
    }
}

} // namespace vdatamanagerkeyimages

// Returns -1 for a null study and leaves the outputs untouched; otherwise it returns 2. Each
// output may be null if the caller does not need it.
int CVDataManager::FindUpdatedItems(CVDataStudyInfo* study, int* keyImages, int* windowing, int* calibration,
                                    int* ordinal, int* annotation, int* rotateFlip, int* inverse)
{
    using namespace vdatamanagerkeyimages;
    if (study == nullptr)
        return -1;
    // The positions here must match the indexes of found: 0 key images, 1 windowing, 2
    // calibration, 3 ordinal, 4 annotation, 5 rotate and flip, 6 inverse. A new flag needs its
    // place in both arrays.
    int* const flags[] = {keyImages, windowing, calibration, ordinal, annotation, rotateFlip, inverse};
    int found[7] = {};
    ForEachImageInstance(*study, [&](CVDataSeriesInfo& series, CVDataInstanceInfo& instance) {
        // Each entry keeps its 1 once set, so a single changed item is enough for the whole study.
        // Instances of a KO series do not count as key images.
        found[0] = found[0] || (series.IsKOSeries() == 0 && IsKeyImageState(instance.GetKOState()));
        found[3] = found[3] || series.IsOrdinalUpdated() != 0;
        found[4] = found[4] || instance.ViewState().IsAnnotationNShutterUpdated() != 0;
        found[5] = found[5] || instance.ViewState().IsRotateNFlipUpdated() != 0;
        found[6] = found[6] || instance.ViewState().IsInverseUpdated() != 0;
        for (int f = 0; f < instance.GetFrameCount(); ++f)
            if (const CVDataFrameInfo* frame = instance.GetFrameInfo(f)) {
                // Windowing and calibration are kept per frame, unlike the three instance flags
                // above.
                found[1] = found[1] || frame->IsWindowingUpdated() != 0;
                found[2] = found[2] || frame->IsCalibrationUpdated() != 0;
            }
    });
    // A series without instances still reports its order.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = study->GetSeriesInfo(s))
            found[3] = found[3] || series->IsOrdinalUpdated() != 0;
    for (int i = 0; i < 7; ++i)
        if (flags[i] != nullptr)
            *flags[i] = found[i];
    return 2;
}

// Writes the same values to the whole study, so zeros clear the flags. Key images have no
// parameter here, because FindUpdatedItems derives them from the KO state.
int CVDataManager::SetUpdatedFlags(CVDataStudyInfo* study, int windowing, int calibration, int ordinal, int annotation,
                                   int rotateFlip, int inverse)
{
    if (study == nullptr)
        return -1;
    // Runs apart from the instance walk so that a series without instances gets its flag too.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(s))
            series->SetOrdinalUpdatedFlag(ordinal);
    vdatamanagerkeyimages::ForEachImageInstance(*study, [&](CVDataSeriesInfo&, CVDataInstanceInfo& instance) {
        instance.ViewState().SetAnnotationNShutterUpdatedFlag(annotation);
        instance.ViewState().SetRotateNFlipUpdatedFlag(rotateFlip);
        instance.ViewState().SetInverseUpdatedFlag(inverse);
        for (int f = 0; f < instance.GetFrameCount(); ++f)
            if (CVDataFrameInfo* frame = instance.GetFrameInfo(f)) {
                frame->SetWindowingUpdatedFlag(windowing);
                frame->SetCalibrationUpdatedFlag(calibration);
            }
    });
    return 2;
}

// Returns 2 when the document is saved, 255 when SaveKO reports an error, and 0 when there is no
// study or no key image to name.
int CVDataManager::SaveKeyObjectSelection(CVDataStudyInfo* study, CString title, CString subTitle, CString description)
{
    using namespace vdatamanagerkeyimages;
    if (study == nullptr)
        return 0;
    const bool annotatedAreKeys = OptionValue(corbant::kOptionKeyImageAutoSave) != 0;
    CVKOManager document;
    CVDataInstanceInfo* first = nullptr;
    ForEachImageInstance(*study, [&](CVDataSeriesInfo& series, CVDataInstanceInfo& instance) {
        // Instances of a KO series are left out, so the new document does not refer to them.
        if (series.IsKOSeries() != 0)
            return;
        // Promotion needs the option, the updated flag and, further down, an annotation that is
        // not empty. An old, unchanged annotation does not turn an image into a key image.
        const bool changed = annotatedAreKeys && instance.ViewState().IsAnnotationNShutterUpdated() != 0;
        // With fewer than two frames the state lives on the instance and the reference carries no
        // frame number.
        if (instance.GetFrameCount() < 2) {
            instance.Identity().SetKOState(
                PromotedState(instance.GetKOState(), changed && !instance.GetAnnotation().IsEmpty()));
            if (IsKeyImageState(instance.GetKOState())) {
                document.AddToSelectList(instance.GetSOPInstanceUID(), L"", Reference(*study, series, instance, -1));
                // Remembers the first image that is named; its header is the source for the
                // document.
                first = first != nullptr ? first : &instance;
            }
            return;
        }
        for (int f = 0; f < instance.GetFrameCount(); ++f) {
            CVDataFrameInfo* frame = instance.GetFrameInfo(f);
            if (frame == nullptr)
                continue;
            // The updated flag belongs to the whole instance, but the annotation is checked per
            // frame, so just the annotated frames are promoted.
            frame->SetKOState(PromotedState(frame->GetKOState(), changed && !frame->GetFrameAnnotation().IsEmpty()));
            if (IsKeyImageState(frame->GetKOState())) {
                CString number;
                // Reference adds 1 to the frame itself, so it gets f while the text gets f + 1.
                // For f = 2 both say "3".
                number.Format(L"%d", f + 1);
                document.AddToSelectList(instance.GetSOPInstanceUID(), number, Reference(*study, series, instance, f));
                first = first != nullptr ? first : &instance;
            }
        }
    });
    // first is set wherever an entry is added, so past this check it is not null.
    if (document.GetSelectCount() == 0)
        return 0;
    // The document is about the patient and study of the images it names, as their own header
    // holds them (with its character set and every name component), not the study record's
    // shortened copy.
    CDcmObject* source = first->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
    return document.SaveKO(title, subTitle, description, study, source) == 0 ? 2 : 255;
}
