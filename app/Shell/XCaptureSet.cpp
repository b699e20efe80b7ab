/*
 * Keeps one named set of screen captures, each a DICOM file in the set's folder plus a row in
 * m_images and a thumbnail at the same index. Captures arrive as finished DICOM objects, as pixels
 * for one frame, or frame by frame into m_pMaker until the last frame completes the object. These
 * routes all end in Keep, which gives the object its study's shared series, writes the file, adds
 * the row and thumbnail and asks the manager to redraw. The helpers in the namespace adjust
 * attributes and samples so that grey values and the capture's DICOM class stay consistent. The
 * frames of one capture must come in order, first to last, because m_pMaker and the flags beside
 * it hold a single capture in progress.
 */
#include "Shell/XCaptureSet.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Shell/HostGlobals.h"
#include "api/study/VNewSeriesNumbers.h"
#include "base/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace xcaptureset {

// Tags are packed as group in the high 16 bits and element in the low 16, so 0x00080018 is
// (0008,0018).
constexpr unsigned long kSopInstanceUid = 0x00080018;
constexpr unsigned long kPatientId = 0x00100020;
constexpr unsigned long kPatientName = 0x00100010;
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kStudyDate = 0x00080020;
constexpr unsigned long kSeriesDescription = 0x0008103E;
constexpr unsigned long kSeriesNumber = 0x00200011;
constexpr unsigned long kRescaleIntercept = 0x00281052;
constexpr unsigned long kRescaleSlope = 0x00281053;
constexpr unsigned long kRescaleType = 0x00281054;
constexpr unsigned long kStudyInstanceUid = 0x0020000D;
constexpr unsigned long kSeriesInstanceUid = 0x0020000E;
constexpr unsigned long kCineRate = 0x00180040;
constexpr unsigned long kFrameTime = 0x00181063;
constexpr unsigned long kFrameLabelVector = 0x00182002;
constexpr unsigned long kNumberOfFrames = 0x00280008;
constexpr unsigned long kFrameIncrementPointer = 0x00280009;
constexpr unsigned long kSopClassUid = 0x00080016;
constexpr unsigned long kMediaSopClassUid = 0x00020002;
constexpr unsigned long kInstanceNumber = 0x00200013;
constexpr unsigned long kPatientOrientation = 0x00200020;
constexpr unsigned long kReferringPhysician = 0x00080090;
constexpr unsigned long kPatientBirthDate = 0x00100030;
constexpr unsigned long kPatientSex = 0x00100040;
constexpr unsigned long kStudyTime = 0x00080030;
constexpr unsigned long kStudyId = 0x00200010;
constexpr unsigned long kAccessionNumber = 0x00080050;
constexpr unsigned long kLaterality = 0x00200060;
constexpr unsigned long kImageType = 0x00080008;
constexpr unsigned long kBurnedInAnnotation = 0x00280301;
constexpr unsigned long kPresentationLutShape = 0x20500020;
constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
constexpr unsigned long kPhotometric = 0x00280004;
constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kHighBit = 0x00280102;
constexpr wchar_t kMultiFrameGreyByteClass[] = L"1.2.840.10008.5.1.4.1.1.7.2";
constexpr wchar_t kMultiFrameGreyWordClass[] = L"1.2.840.10008.5.1.4.1.1.7.3";
constexpr wchar_t kMultiFrameTrueColourClass[] = L"1.2.840.10008.5.1.4.1.1.7.4";

// Sets an attribute to an empty value where the object has none: type 2 attributes the capture's
// class asks for that a source may lack.
void SetEmptyWhenMissing(CDcmObject& object, unsigned long tag)
{
    // Only a failed read counts as missing; an attribute that is present but empty is left alone.
    CString value;
    if (object.GetValue(tag, value) != DCM_SUCCESS)
        object.SetValue(tag, L"");
}

// This is 2 to the power 15: it maps the signed range -32768..32767 onto 0..65535, so -1000
// becomes 31768.
constexpr double kSignedShift = 32768.0;

// The object's rescale (the identity where it has none) replaced by what change makes of it.
void ChangeRescale(CDcmObject& object, void (*change)(double& slope, double& intercept, int bits), int bits)
{
    // The defaults are assigned again after a failed read, so nothing the call may have left in
    // the variable is used.
    double slope = 1.0;
    double intercept = 0.0;
    if (object.GetValue(kRescaleSlope, &slope) != DCM_SUCCESS)
        slope = 1.0;
    if (object.GetValue(kRescaleIntercept, &intercept) != DCM_SUCCESS)
        intercept = 0.0;
    // Both numbers are written back whatever the change did, so an object without a rescale has
    // one afterwards.
    change(slope, intercept, bits);
    CString value;
    // Ten significant digits keep the text within the 16 characters DICOM allows a decimal string,
    // as in -1.234567891e-05.
    value.Format(L"%.10g", slope);
    object.SetValue(kRescaleSlope, value.GetString());
    value.Format(L"%.10g", intercept);
    object.SetValue(kRescaleIntercept, value.GetString());
}

// Keeps what a stored value means once the frames were moved up by kSignedShift.
void MoveInterceptForShift(CDcmObject& object)
{
    // With slope 2 and intercept -1024, the intercept becomes -66560. A sample of -10 is stored as
    // 32758 after the shift, and 2 * 32758 - 66560 gives -1044, the same as 2 * -10 - 1024. The
    // bit count is not used by this change.
    ChangeRescale(object, [](double& slope, double& intercept, int) { intercept -= kSignedShift * slope; }, 16);
}

// The multi-frame classes ask for the type of any rescale; a source that names none gets
// "US" (unspecified).
void NameRescaleType(CDcmObject& object)
{
    // The slope is read as text only to learn whether a rescale exists; its value does not matter
    // here.
    CString slope;
    CString type;
    if (object.GetValue(kRescaleSlope, slope) == DCM_SUCCESS &&
        (object.GetValue(kRescaleType, type) != DCM_SUCCESS || type.IsEmpty()))
        object.SetValue(kRescaleType, L"US");
}

// What every capture's modules ask for: grey frames rescaled as asked (the identity, named by
// its unit, or the source's), true colour frames shown as stored (no rescale, no window), and
// the type 2 attributes that a source may lack.
void CompleteCapture(CDcmObject& object, bool identityRescale = true, bool shifted = false)
{
    // The photometric interpretation decides the branches below; if the read fails the text stays
    // empty and the object is handled as grey.
    CString photometric;
    object.GetValue(kPhotometric, photometric);
    if (photometric == L"RGB") {
        for (const unsigned long tag : {kRescaleIntercept, kRescaleSlope, kRescaleType, kWindowCenter, kWindowWidth})
            object.DeleteAttribute(tag);
    } else if (identityRescale) {
        object.SetValue(kRescaleSlope, L"1.0");
        object.SetValue(kRescaleIntercept, L"0.0");
        object.SetValue(kRescaleType, L"US");
    }
    // This must follow the identity reset above, which would otherwise wipe out the moved
    // intercept. An identity rescale on shifted frames therefore ends with slope 1 and intercept
    // -32768.
    if (shifted && photometric != L"RGB")
        MoveInterceptForShift(object);
    if (photometric != L"RGB")
        NameRescaleType(object);
    for (const unsigned long tag : {kPatientOrientation, kReferringPhysician, kPatientName, kPatientId, kPatientBirthDate,
                                    kPatientSex, kStudyDate, kStudyTime, kStudyId, kAccessionNumber})
        SetEmptyWhenMissing(object, tag);
    // Unknown for a source that names no side: empty, as the series module allows.
    SetEmptyWhenMissing(object, kLaterality);
    // A picture of what was shown, not what the modality acquired, whatever the source says.
    object.DeleteAttribute(kImageType);
    // The old values were deleted first so that none of the source's further image type values can
    // remain beside these two.
    object.SetValue(kImageType, L"DERIVED");
    object.SetNextValue(kImageType, L"SECONDARY");
}

// Signed samples of 16 bits moved up by kSignedShift: the sign bit of each little-endian
// sample turned over.
void ShiftSignedSamples(unsigned char* bytes, size_t length)
{
    // Starting at 1 and stepping by 2 touches only the high byte of each sample. Turning bit 15
    // over equals adding 32768 modulo 65536: 0xFFFF (-1) becomes 0x7FFF (32767).
    for (size_t i = 1; i < length; i += 2)
        bytes[i] ^= 0x80;
}

// Grey samples turned over within the stored bits, little-endian words or bytes: frames shown
// inverted (MONOCHROME1) become frames of the same look that the multi-frame classes allow.
void InvertSamples(unsigned char* bytes, size_t length, int bitsAllocated, int bitsStored)
{
    // The clamp keeps the bit shift defined for odd bit counts; 12 stored bits give a top of 4095.
    const unsigned int top = (1u << std::clamp(bitsStored, 1, 16)) - 1u;
    if (bitsAllocated > 8) {
        // The i + 1 test keeps a last lone byte of an odd length from being read as half of a
        // word.
        for (size_t i = 0; i + 1 < length; i += 2) {
            // Bits above the stored ones are masked off and come out as zero. With 12 stored bits,
            // 0x0123 (291) becomes 4095 - 291 = 3804, or 0x0EDC.
            const unsigned int value = (bytes[i] | (bytes[i + 1] << 8)) & top;
            const unsigned int turned = top - value;
            bytes[i] = static_cast<unsigned char>(turned & 0xFF);
            bytes[i + 1] = static_cast<unsigned char>(turned >> 8);
        }
        return;
    }
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(top - (bytes[i] & top));
}

// What a turned-over stored value means: the modality values of the source kept.
void TurnRescale(CDcmObject& object, int bitsStored)
{
    // A turned sample is top - s, so the slope changes sign and the intercept grows by slope *
    // top. With 8 bits, slope 1 and intercept 0, the result is slope -1 and intercept 255: a
    // source sample of 50 is stored as 205 and still means 50.
    ChangeRescale(
        object,
        [](double& slope, double& intercept, int bits) {
            // The intercept must be computed before the slope is negated, because it needs the
            // source's slope.
            intercept += slope * static_cast<double>((1u << std::clamp(bits, 1, 16)) - 1u);
            slope = -slope;
        },
        bitsStored);
}

// A capture of many frames is a multi-frame secondary capture (the single-frame class allows
// one) of the byte, word or true colour class, its frames timed by the cine rate when it has one.
void MakeMultiFrameCapture(CDcmObject& object, int bitsAllocated, int cineRate, bool withCineRate)
{
    CString photometric;
    object.GetValue(kPhotometric, photometric);
    const wchar_t* sopClass = photometric == L"RGB" ? kMultiFrameTrueColourClass
                              : bitsAllocated == 16  ? kMultiFrameGreyWordClass
                                                     : kMultiFrameGreyByteClass;
    // The class stands both in the data set and in the file's meta header, and the two have to
    // agree for readers to accept the file.
    object.SetValue(kSopClassUid, sopClass);
    object.SetValue(kMediaSopClassUid, sopClass);
    if (photometric == L"MONOCHROME2")
        object.SetValue(kPresentationLutShape, L"IDENTITY");
    // The rate is written even when it is 0; only the frame timing below needs a positive one.
    if (withCineRate) {
        CString rate;
        rate.Format(L"%d", cineRate);
        object.SetValue(kCineRate, rate.GetString());
    }
    // The test for a positive rate also guards the division.
    if (withCineRate && cineRate > 0) {
        CString interval;
        // The frame time is in milliseconds: a rate of 25 gives 40, and 30 gives 33.3333.
        interval.Format(L"%g", 1000.0 / cineRate);
        object.SetValue(kFrameTime, interval.GetString());
        // The increment pointer holds the tag of the attribute that tells the frames apart, so it
        // has to name the one just written.
        object.SetValue(kFrameIncrementPointer, kFrameTime);
    } else {
        // Untimed frames (the slices of a reformat) still need what tells them apart: their numbers.
        int frames = 0;
        // A failed read leaves the labels empty. Three frames give 1\2\3, the backslash being
        // DICOM's separator between values.
        object.GetValue(kNumberOfFrames, &frames);
        CString labels;
        for (int i = 1; i <= frames; ++i)
            labels.AppendFormat(i == 1 ? L"%d" : L"\\%d", i);
        object.SetValue(kFrameLabelVector, labels.GetString());
        object.SetValue(kFrameIncrementPointer, kFrameLabelVector);
    }
    // The frames are the cell as shown, which may carry the overlay's patient texts.
    CString burnedIn;
    // A non-empty answer that the object already carries is kept.
    if (object.GetValue(kBurnedInAnnotation, burnedIn) != DCM_SUCCESS || burnedIn.IsEmpty())
        object.SetValue(kBurnedInAnnotation, L"YES");
}

size_t FrameBytes(const _FRAME_INFO& record)
{
    // The leading cast makes the whole product size_t, so large frames do not overflow an int.
    // More than 8 allocated bits count as two bytes and a missing sample count as one: 512 by 512
    // grey at 16 bits is 524288 bytes. No rows or columns give 0, which callers treat as unusable.
    return static_cast<size_t>(record.nRows) * record.nColumns *
           static_cast<size_t>(record.nSamplesPerPixel > 0 ? record.nSamplesPerPixel : 1) *
           static_cast<size_t>(record.nBitsAllocated > 8 ? 2 : 1);
}

CDcmApp* CaptureDcmApp()
{
    return static_cast<CDcmApp*>(GetHostGlobalObjectFn(corbant::kGlobalDcmApp));
}

} // namespace xcaptureset

// The folder must already end in a separator, because Keep joins the file name straight onto it.
// The manager is only pointed to and may be null, in which case nothing is redrawn.
CXCaptureSet::CXCaptureSet(CString name, CString folder, int seriesNumber, IXCaptureManager* manager)
    : m_name(std::move(name)), m_folder(std::move(folder)), m_manager(manager), m_seriesNumber(seriesNumber)
{
}

// Deletes the file of each capture left in the set, and drops an unfinished multi-frame capture.
// It uses RemoveImage rather than RemoveAll, so the manager is not asked to redraw from a set that
// is being destroyed.
CXCaptureSet::~CXCaptureSet()
{
    m_pMaker.reset();
    // Removing from the end spares the vector from moving the remaining rows.
    while (!m_images.empty())
        RemoveImage(static_cast<int>(m_images.size()) - 1);
}

void CXCaptureSet::Changed()
{
    if (m_manager != nullptr)
        m_manager->RedrawWindows();
}

CImageList* CXCaptureSet::GetImageList(int size)
{
    // The paths go over in row order, so a picture's position in the list matches the capture's
    // index in the set.
    std::vector<CString> files;
    files.reserve(m_images.size());
    for (const Image& image : m_images)
        files.push_back(image.path);
    return m_thumbnails.List(size, files);
}

int CXCaptureSet::SetItemData(int index, void* value)
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    // This is the same field that SetImageValues writes, so the later of the two calls wins.
    m_images[static_cast<size_t>(index)].first = value;
    return 1;
}

void* CXCaptureSet::GetItemData(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].first : nullptr;
}

int CXCaptureSet::RemoveCapture(int index)
{
    // The windows are redrawn only when a row really went.
    const int removed = RemoveImage(index);
    if (removed != 0)
        Changed();
    return removed;
}

// Works through RemoveImage so that the windows are redrawn once at the end, not once for each
// capture.
void CXCaptureSet::RemoveAll()
{
    while (!m_images.empty())
        RemoveImage(static_cast<int>(m_images.size()) - 1);
    Changed();
}

// Puts all captures of one study into one series. The first capture of a study fixes the series
// UID and number in m_seriesByStudy; later ones have their own series UID overwritten with it.
// Objects without a study UID share the entry under the empty key.
void CXCaptureSet::ShareSeries(CDcmObject& object)
{
    CString study, series;
    object.GetValue(xcaptureset::kStudyInstanceUid, study);
    object.GetValue(xcaptureset::kSeriesInstanceUid, series);
    auto known = m_seriesByStudy.find(study);
    if (known == m_seriesByStudy.end()) {
        // The captures are a new series of the study, numbered as its other new series are.
        CString number;
        // A number is taken only when the study is first met and then kept in the entry, so later
        // captures of that study do not use up further numbers.
        number.Format(L"%d", CVNewSeriesNumbers::Take(study, m_seriesNumber - 1));
        known = m_seriesByStudy.emplace(study, SharedSeries{series, number}).first;
    }
    // While the entry has no UID, because the first capture lacked one, the first later capture
    // that has one supplies it.
    if (!known->second.uid.IsEmpty())
        object.SetValue(xcaptureset::kSeriesInstanceUid, known->second.uid.GetString());
    else if (!series.IsEmpty())
        known->second.uid = series;
    object.SetValue(xcaptureset::kSeriesNumber, known->second.number.GetString());
}

// The common end of each way to add a capture; returns 1 when the file is written and the row
// exists, else 0. The object stays the caller's, but its series attributes and file name are
// changed.
int CXCaptureSet::Keep(const CString& label, CDcmObject& object, int frames)
{
    CDcmApp* app = xcaptureset::CaptureDcmApp();
    CString uid;
    // The UID becomes the file name, so an empty one or one holding a path separator is refused
    // before the object is touched.
    if (app == nullptr || m_folder.IsEmpty() || object.GetValue(xcaptureset::kSopInstanceUid, uid) != DCM_SUCCESS ||
        uid.IsEmpty() || uid.FindOneOf(L"/\\") >= 0)
        return 0;
    // The series has to be settled before the write below, or the file would carry the object's
    // old one.
    ShareSeries(object);
    const CString path = m_folder + uid + L".DCM";
    if (object.RenameFile(path) != DCM_SUCCESS || object.WriteFile(*app) != DCM_SUCCESS) {
        // Removes what a failed write may have left, so the folder holds no file without a row.
        DeleteFile(path);
        return 0;
    }
    Image image{label, path, uid};
    image.frames = frames;
    image.tag = m_tag;
    // These are copied into the row so that GetPatientInfo need not open the file; a value that
    // cannot be read stays empty.
    object.GetValue(xcaptureset::kPatientId, image.patientId);
    object.GetValue(xcaptureset::kPatientName, image.patientName);
    object.GetValue(xcaptureset::kModality, image.modality);
    object.GetValue(xcaptureset::kStudyDate, image.studyDate);
    m_images.push_back(image);
    // The row and the thumbnail are added as a pair to keep their indices equal, and the redraw
    // comes last so that windows find both.
    m_thumbnails.Add(path);
    Changed();
    return 1;
}

// Checks only the record, because it is passed on by reference; the other pointers are checked in
// AddSingleFrame. The trailing numbers are ignored.
int CXCaptureSet::AddCapturedImage(CString label, CDcmObject* header, void* settings, _FRAME_INFO* record,
                                   unsigned char* pixels, int, int, int, int, int, int)
{
    if (record == nullptr)
        return 0;
    return AddSingleFrame(label, header, settings, *record, pixels, true);
}

int CXCaptureSet::AddSingleFrame(const CString& label, CDcmObject* source, void* settings, _FRAME_INFO& record,
                                 unsigned char* pixels, bool identityRescale)
{
    if (source == nullptr || pixels == nullptr)
        return 0;
    // This many bytes are read from the caller's pixels, so the record must describe the buffer
    // truthfully.
    const size_t bytes = xcaptureset::FrameBytes(record);
    if (bytes == 0)
        return 0;
    // The maker frees the frame it is given; the caller keeps its own pixels.
    BYTE* frame = new (std::nothrow) BYTE[bytes];
    if (frame == nullptr)
        return 0;
    std::memcpy(frame, pixels, bytes);
    _USER_SETTING_INFO plain;
    plain.strSeriesDescription = L"Captured Image";
    // Instance numbers follow the row count: with two captures in the set, the next is 3. Caller
    // settings replace these defaults as a whole.
    plain.strInstanceNumber.Format(L"%d", GetImageCount() + 1);
    CxDcmMaker maker;
    CDcmObject* made = nullptr;
    const DCM_TOOLS_MESSAGE result = maker.MakeDcmObject(
        source, settings != nullptr ? static_cast<_USER_SETTING_INFO*>(settings) : &plain, &record, frame, made);
    // What the maker made is ours, a failed attempt's remains too.
    const std::unique_ptr<CDcmObject> object(made);
    if (result != DTM_SUCCESS)
        return 0;
    xcaptureset::CompleteCapture(*object, identityRescale);
    return Keep(label, *object);
}

int CXCaptureSet::AddImage(CString label, CDcmObject* attributes, const _CAPTURE_IMAGE_HEADER& header,
                           const unsigned char* pixels)
{
    // Rows and columns are stored in 16 bits, where a width of 65536 would wrap to 0.
    if (header.Width <= 0 || header.Height <= 0 || header.Width > 0xFFFF || header.Height > 0xFFFF)
        return 0;
    _FRAME_INFO frame;
    frame.nSamplesPerPixel = static_cast<short>(header.SamplesPerPixel);
    frame.strPhotometric = header.PhotometricInterpretation;
    frame.nRows = static_cast<WORD>(header.Height);
    frame.nColumns = static_cast<WORD>(header.Width);
    frame.nBitsAllocated = static_cast<short>(header.BitsAllocated);
    frame.nBitsStored = static_cast<short>(header.BitsStored);
    frame.nPixelRepresentation = static_cast<short>(header.PixelRepresentation);
    // The pixels are copied before the maker takes them.
    return AddCapturedImage(label, attributes, nullptr, &frame, const_cast<unsigned char*>(pixels), 1, 0, 1, -1, 0, 0);
}

int CXCaptureSet::AddCapturedDicom(CString label, CDcmObject* object, void*, _FRAME_INFO*, int, int, int, int, int, int)
{
    if (object == nullptr)
        return 0;
    // The caller's object is changed in place, here and in Keep; it is not copied.
    object->SetValue(xcaptureset::kSeriesDescription, L"Captured Image");
    return Keep(label, *object);
}

int CXCaptureSet::AddCaptureObject(CString name, CDcmObject* object, _FRAME_INFO*, int, const CaptureTag* tag)
{
    if (object == nullptr)
        return 0;
    // Has to be set before Keep, which copies m_tag into the new row; a null tag clears the
    // previous one.
    m_tag = tag != nullptr ? std::optional<CaptureTag>(*tag) : std::nullopt;
    int bitsAllocated = 0;
    // The high bit goes with the stored bits, or the object contradicts itself.
    if (object->GetValue(xcaptureset::kBitsAllocated, &bitsAllocated) == DCM_SUCCESS && bitsAllocated == 16) {
        // An object with 12 bits stored in 16 allocated now declares 16 stored bits and high bit
        // 15. The pixels themselves are not touched.
        object->SetValue(xcaptureset::kBitsStored, 16);
        object->SetValue(xcaptureset::kHighBit, 15);
    }
    object->SetValue(xcaptureset::kSeriesDescription, L"Captured Image");
    return Keep(name, *object);
}

CString CXCaptureSet::GetImageFilePath(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].path : CString();
}

// Removes file, row and thumbnail without redrawing, which is left to the callers. The row goes
// even if the file cannot be deleted, and the captures after it move down by one index.
int CXCaptureSet::RemoveImage(int index)
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    DeleteFile(m_images[static_cast<size_t>(index)].path);
    m_images.erase(m_images.begin() + index);
    m_thumbnails.Remove(index);
    return 1;
}

int CXCaptureSet::SetImageValues(int index, void* first, int second)
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    m_images[static_cast<size_t>(index)].first = first;
    m_images[static_cast<size_t>(index)].value = second;
    return 1;
}

// Takes one frame per call. Frame 0 or a restart begins a new capture, and the last frame
// completes it with an identity rescale, the fixed description and the cine rate.
int CXCaptureSet::AddCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                                  unsigned char* pixels, int, int, int totalFrames, int frameIndex, int cineRate,
                                  int restart)
{
    return AddFrameOf(name, source, settings, frame, pixels, totalFrames, frameIndex, frameIndex == 0 || restart != 0,
                      Finish{true, false, cineRate});
}

int CXCaptureSet::AddTaggedCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                                        unsigned char* pixels, int, int, int totalFrames, int frameIndex,
                                        const CaptureTag* tag, int identityRescale)
{
    // Set again with each frame, so the tag given with the last one is what Keep stores.
    if (source != nullptr)
        m_tag = tag != nullptr ? std::optional<CaptureTag>(*tag) : std::nullopt;
    // Tagged captures are finished without a cine rate, so their frames are told apart by number
    // labels instead of by time.
    return AddFrameOf(name, source, settings, frame, pixels, totalFrames, frameIndex, frameIndex == 0,
                      Finish{identityRescale != 0, true, 0});
}

// Routes a frame either to a single-frame capture or through begin, take and finish. A result of 1
// means the frame was accepted, or for the last frame that the capture was kept. The index only
// decides where a capture begins and ends; frames are appended in the order of the calls.
int CXCaptureSet::AddFrameOf(const CString& name, CDcmObject* source, void* settings, const _FRAME_INFO* frame,
                             unsigned char* pixels, int totalFrames, int frameIndex, bool begins, const Finish& finish)
{
    if (source == nullptr || frame == nullptr || pixels == nullptr)
        return 0;
    // Every row is kept: the writer pads a pixel value of odd length.
    _FRAME_INFO record = *frame;
    // An index of -1 asks for a single-frame capture, which leaves a multi-frame capture in
    // progress untouched.
    if (frameIndex == -1)
        return AddSingleFrame(name, source, settings, record, pixels, finish.identityRescale);
    if (totalFrames <= 0 || frameIndex < 0 || frameIndex >= totalFrames)
        return 0;
    if (begins && !BeginMultiFrame(source, settings, record))
        return 0;
    if (!TakeFrame(record, pixels))
        return 0;
    // With three frames, indices 0 and 1 return here and index 2 goes on to finish.
    if (frameIndex + 1 < totalFrames)
        return 1;
    return FinishMultiFrame(name, totalFrames, finish);
}

// Starts a maker and records how later frames must be converted. The record is a copy, so the
// changes below reach the maker but not the caller's description.
bool CXCaptureSet::BeginMultiFrame(CDcmObject* source, void* settings, _FRAME_INFO record)
{
    // The frames keep the spacing the caller describes, which is the source's.
    m_bShiftedFrames = record.nSamplesPerPixel <= 1 && record.nBitsAllocated == 16 && record.nPixelRepresentation == 1;
    // Shifted samples are unsigned and use the full 16 bits, whatever number the source stored.
    if (m_bShiftedFrames) {
        record.nPixelRepresentation = 0;
        record.nBitsStored = 16;
    }
    m_bInvertedFrames = record.nSamplesPerPixel <= 1 && record.strPhotometric == L"MONOCHROME1";
    if (m_bInvertedFrames)
        record.strPhotometric = L"MONOCHROME2";
    // Read after the shift has changed the record, so that a later inversion turns over all 16
    // bits of shifted samples.
    m_nBitsAllocated = record.nBitsAllocated;
    m_nBitsStored = record.nBitsStored;
    // Replaces the maker of a capture that was never finished, and its frames are dropped with it.
    m_pMaker = std::make_unique<CxDcmMaker>();
    _USER_SETTING_INFO plain;
    plain.strSeriesDescription = L"Captured Image";
    if (m_pMaker->DcmMakerInit(source, settings != nullptr ? static_cast<_USER_SETTING_INFO*>(settings) : &plain,
                               &record) != DTM_SUCCESS) {
        // Without a maker, TakeFrame refuses the frames that follow a failed start.
        m_pMaker.reset();
        return false;
    }
    m_nFrameBytes = xcaptureset::FrameBytes(record);
    return true;
}

bool CXCaptureSet::TakeFrame(const _FRAME_INFO& record, const unsigned char* pixels)
{
    // A frame without the first, or of another size than the first, starts nothing.
    if (!m_pMaker || m_nFrameBytes == 0 || xcaptureset::FrameBytes(record) != m_nFrameBytes)
        return false;
    // The maker gets a copy of its own, since the conversions below change the bytes and the
    // caller's pixels must stay as they are.
    BYTE* copy = new (std::nothrow) BYTE[m_nFrameBytes];
    if (copy == nullptr)
        return false;
    std::memcpy(copy, pixels, m_nFrameBytes);
    // The shift comes before the inversion, which works on unsigned values: -1 becomes 32767 and
    // then 65535 - 32767 = 32768.
    if (m_bShiftedFrames)
        xcaptureset::ShiftSignedSamples(copy, m_nFrameBytes);
    if (m_bInvertedFrames)
        xcaptureset::InvertSamples(copy, m_nFrameBytes, m_nBitsAllocated, m_nBitsStored);
    m_pMaker->AddFrame(copy);
    return true;
}

int CXCaptureSet::FinishMultiFrame(const CString& name, int totalFrames, const Finish& finish)
{
    CDcmObject* made = nullptr;
    const DCM_TOOLS_MESSAGE result = m_pMaker->MakeDcmObject(made);
    // The maker goes whether or not it succeeded, so the next capture has to begin with a first
    // frame again.
    m_pMaker.reset();
    std::unique_ptr<CDcmObject> object(made);
    if (result != DTM_SUCCESS || object == nullptr)
        return 0;
    xcaptureset::CompleteCapture(*object, finish.identityRescale, m_bShiftedFrames);
    // Needed only when the source's rescale was kept, and after CompleteCapture has moved the
    // intercept. For signed 16-bit samples with slope 1 and intercept 0, the intercept goes to
    // -32768 and then to 32767 with slope -1; the stored 32768 from above then means -1 again.
    if (m_bInvertedFrames && !finish.identityRescale)
        xcaptureset::TurnRescale(*object, m_nBitsStored);
    // Tagged captures keep the description the maker gave them.
    if (!finish.tagged)
        object->SetValue(xcaptureset::kSeriesDescription, L"Captured Image");
    CString number;
    number.Format(L"%d", GetImageCount() + 1);
    object->SetValue(xcaptureset::kInstanceNumber, number.GetString());
    int bitsAllocated = 0;
    // Read from the finished object, because it chooses between the byte and the word class.
    object->GetValue(xcaptureset::kBitsAllocated, &bitsAllocated);
    xcaptureset::MakeMultiFrameCapture(*object, bitsAllocated, finish.cineRate, !finish.tagged);
    return Keep(name, *object, totalFrames);
}

CString CXCaptureSet::GetInstanceUID(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].instanceUid : CString();
}

int CXCaptureSet::GetFrameCount(int index)
{
    // A bad index gives 0 frames.
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].frames : 0;
}

void CXCaptureSet::GetPatientInfo(int index, CString& patientID, CString& patientName, CString& modality,
                                  CString& studyDate)
{
    // For a bad index the caller's strings keep what they held.
    if (index < 0 || index >= GetImageCount())
        return;
    const Image& image = m_images[static_cast<size_t>(index)];
    patientID = image.patientId;
    patientName = image.patientName;
    modality = image.modality;
    studyDate = image.studyDate;
}

// Returns a copy that the caller owns, so it outlives the row. Null stands for a bad index as well
// as for a capture without a tag.
std::unique_ptr<CaptureTag> CXCaptureSet::GetCaptureTag(int index)
{
    if (!HasItem(index) || !m_images[static_cast<size_t>(index)].tag)
        return nullptr;
    return std::make_unique<CaptureTag>(*m_images[static_cast<size_t>(index)].tag);
}

int CXCaptureSet::SetItemText(int index, const wchar_t* text)
{
    if (!HasItem(index))
        return 0;
    m_images[static_cast<size_t>(index)].text = text;
    return 1;
}

const wchar_t* CXCaptureSet::GetItemText(int index)
{
    const wchar_t* text = HasItem(index) ? m_images[static_cast<size_t>(index)].text : nullptr;
    // Never null, so callers can use the result directly; a bad index and an unset text both read
    // as empty.
    return text != nullptr ? text : L"";
}

int CXCaptureSet::SetItemValue(int index, int value)
{
    if (!HasItem(index))
        return 0;
    // The same field as the second value of SetImageValues.
    m_images[static_cast<size_t>(index)].value = value;
    return 1;
}

int CXCaptureSet::GetItemValue(int index)
{
    // A bad index gives -1, which cannot be told apart from a stored -1.
    return HasItem(index) ? m_images[static_cast<size_t>(index)].value : -1;
}
