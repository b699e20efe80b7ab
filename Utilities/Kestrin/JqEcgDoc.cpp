/*
 * Loads one DICOM waveform object into the document's fields and reports the result to the frame.
 * OnOpenDocument calls ReadWaveformFile, whose Reader copies the header texts, the acquisition
 * context, the waveform and the annotations in that order from the open toolkit object; a second
 * read of the file then supplies the text listing. A refusal empties the document and fails the
 * open, while a notice leaves it open with less to draw. The Reader writes only what it finds, so
 * Clear has to come before it. Clear leaves the error text alone, so the reason for a failure
 * outlasts it.
 */
#include "Kestrin/JqEcgDoc.h"

#include "Kestrin/MainFrame.h"
#include "ui/FrameworkIds.h"
#include "ui/View.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "base/CodePage.h"
#include "base/CurrentDirectory.h"
#include "base/File.h"
#include "base/Library.h"
#include "base/TempFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace jqecgdoc {

// Tags are packed with the group in the high half and the element in the low half: 0x54000100 is
// (5400,0100).
constexpr unsigned long kWaveformSequence = 0x54000100;
constexpr unsigned long kWaveformData = 0x54001010;
constexpr unsigned long kChannelDefinitionSequence = 0x003A0200;
constexpr unsigned long kAnnotationSequence = 0x0040B020;
constexpr unsigned long kConceptNameCodeSequence = 0x0040A043;
constexpr unsigned long kConceptCodeSequence = 0x0040A168;
constexpr unsigned long kAcquisitionContextSequence = 0x00400555;
constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kCodingSchemeDesignator = 0x00080102;
constexpr unsigned long kCodingSchemeVersion = 0x00080103;
constexpr unsigned long kCodeMeaning = 0x00080104;

const wchar_t kEmptyTitle[] = L"Waveform Viewer";

// The buffer of one waveform-data fetch and how much of it is filled.
struct ChunkTarget {
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Bytes written so far. It stays at or below length, which the room check in CopyWaveformChunk
    // relies on.
    unsigned long offset = 0;
};

// Toolkit callback that appends one piece of the waveform data to the ChunkTarget given as
// userInfo. For a length of 10, pieces of 6 and 4 bytes are accepted; a third piece with data, or
// an end after the first, makes the fetch fail.
MC_STATUS CopyWaveformChunk(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                            int isLast)
{
    auto* target = static_cast<ChunkTarget*>(userInfo);
    if (isFirst)
        target->offset = 0;
    // The size is compared with the room left, not added to the offset, so a huge size cannot wrap
    // around. The sign is tested first because the cast would turn a negative size into a large
    // one.
    if (dataSize < 0 || static_cast<unsigned long>(dataSize) > target->length - target->offset)
        return MC_CANNOT_COMPLY;
    if (dataSize > 0)
        std::memcpy(target->buffer + target->offset, dataBuffer, static_cast<size_t>(dataSize));
    target->offset += static_cast<unsigned long>(dataSize);
    // A delivery that ends early counts as a failure, so that Samples does not decode the zeros
    // left in the unfilled tail as a flat trace.
    if (isLast && target->offset != target->length)
        return MC_CANNOT_COMPLY;
    return MC_NORMAL_COMPLETION;
}

// A text value of at most 255 bytes, decoded in the object's character set; empty when absent
// or longer. The wide form is decoded straight from the file's bytes: through the narrow local
// code page a name in Cyrillic, Greek or Japanese came out as Latin-1 noise.
CString Text(CDcmObjectCommon& object, unsigned long tag)
{
    char buffer[256] = {};
    // This narrow fetch serves only as the test for presence and length; its bytes are dropped and
    // the text comes from the wide fetch that follows.
    if (object.GetValue(tag, 255, buffer, -1) != DCM_SUCCESS)
        return CString();
    CString value;
    if (object.GetValue(tag, value, -1) != DCM_SUCCESS)
        return CString();
    return value;
}

// Continues through a multi-valued element after its first value has been fetched with Text. The
// flag more, not an empty result, marks the end, because a value in the middle may itself be
// empty.
CString NextText(CDcmObjectCommon& object, unsigned long tag, bool& more)
{
    char buffer[256] = {};
    more = object.GetNextValue(tag, 255, buffer, -1) == DCM_SUCCESS;
    if (!more)
        return CString();
    buffer[255] = '\0';
    return CString(base::ToWide(buffer, CP_ACP).c_str());
}

// Reads a count through a double, so that decimal texts and integer elements take the same way.
// Absent, negative and NaN values give 0, and a fraction is cut off: 499.9 becomes 499.
DWORD Number(CDcmObjectCommon& object, unsigned long tag)
{
    double value = 0;
    if (object.GetValue(tag, &value) != DCM_SUCCESS || !(value >= 0))
        return 0;
    // Converting a double beyond the range of DWORD is undefined in C++, hence the cap: 5000000000
    // gives 0xFFFFFFFF.
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

// The four texts of the first item of a code sequence, in the order asked.
bool Code(CDcmObjectCommon& parent, unsigned long sequence, CString& value, CString& designator, CString& version,
          CString& meaning)
{
    CDcmItem item(1);
    // Without the sequence the four outputs keep what they held, so callers depend on fields that
    // Clear has emptied. With an item the result is true even if its texts are all empty.
    if (parent.GetValue(sequence, &item) != DCM_SUCCESS)
        return false;
    value = Text(item, kCodeValue);
    designator = Text(item, kCodingSchemeDesignator);
    version = Text(item, kCodingSchemeVersion);
    meaning = Text(item, kCodeMeaning);
    return true;
}

} // namespace jqecgdoc

// The steps of one read, with the object that is being read.
class CJqEcgDoc::Reader {
public:
    // Holds references only: the document must outlive the reader, and the object must stay open
    // while the reading steps run.
    Reader(CJqEcgDoc& doc, CDcmObject& object) : m_doc(doc), m_object(object) {}

    void TopLevel();
    void AcquisitionContext();
    void Waveform();
    void Annotations();
    // Why the waveform's header cannot be believed; empty when it agrees with its data.
    const CString& Refusal() const { return m_refusal; }

private:
    CString Contradiction(CDcmItem& waveform, DWORD fileChannels, DWORD fileSamples) const;
    void Channels(CDcmItem& waveform);
    void Samples(CDcmItem& waveform, DWORD fileChannels, DWORD fileSamples);
    void Annotation(CDcmItem& item, JqEcgAnnotation& record);

    CJqEcgDoc& m_doc;
    CDcmObject& m_object;
    // Kept here and not in the document, so that it is still there after ReadWaveformFile has
    // cleared the document.
    CString m_refusal;
};

// Runs before Waveform, which quotes the modality and the SOP class when it refuses an object
// without a waveform.
void CJqEcgDoc::Reader::TopLevel()
{
    using jqecgdoc::Text;
    struct Field { unsigned long tag; CString CJqEcgDoc::*text; };
    // Each row pairs a tag with a pointer to the member that receives its text, so a new field
    // needs only a row here and an entry in the list in Clear. Without the entry, its text would
    // remain when the document is emptied.
    static const Field fields[] = {
        {0x00080016, &CJqEcgDoc::m_strSopClassUID},   {0x00080018, &CJqEcgDoc::m_strSopInstanceUID},
        {0x00100020, &CJqEcgDoc::m_strPatientID},     {0x00100040, &CJqEcgDoc::m_strPatientSex},
        {0x00101010, &CJqEcgDoc::m_strPatientAge},    {0x00100010, &CJqEcgDoc::m_strPatientName},
        {0x00101020, &CJqEcgDoc::m_strPatientSize},   {0x00101030, &CJqEcgDoc::m_strPatientWeight},
        {0x0020000D, &CJqEcgDoc::m_strStudyInstanceUID}, {0x00080020, &CJqEcgDoc::m_strStudyDate},
        {0x00080030, &CJqEcgDoc::m_strStudyTime},     {0x00080050, &CJqEcgDoc::m_strAccessionNumber},
        {0x0020000E, &CJqEcgDoc::m_strSeriesInstanceUID}, {0x00080021, &CJqEcgDoc::m_strSeriesDate},
        {0x00080031, &CJqEcgDoc::m_strSeriesTime},    {0x00080060, &CJqEcgDoc::m_strModality},
        {0x00081050, &CJqEcgDoc::m_strPerformingPhysician}, {0x00080070, &CJqEcgDoc::m_strManufacturer},
        {0x00080080, &CJqEcgDoc::m_strInstitutionName}, {0x00081090, &CJqEcgDoc::m_strModelName},
        {0x00181000, &CJqEcgDoc::m_strDeviceSerialNumber}, {0x00181020, &CJqEcgDoc::m_strSoftwareVersions},
        {0x00200013, &CJqEcgDoc::m_strInstanceNumber}, {0x00080023, &CJqEcgDoc::m_strContentDate},
        {0x00080033, &CJqEcgDoc::m_strContentTime},   {0x0008002A, &CJqEcgDoc::m_strAcquisitionDateTime},
    };
    for (const Field& field : fields)
        m_doc.*field.text = Text(m_object, field.tag);
}

// Takes the first item of the sequence and stores its concept name and its concept code. An object
// without the sequence is accepted and leaves these texts empty.
void CJqEcgDoc::Reader::AcquisitionContext()
{
    CDcmItem context(1);
    if (m_object.GetValue(jqecgdoc::kAcquisitionContextSequence, &context) != DCM_SUCCESS)
        return;
    jqecgdoc::Code(context, jqecgdoc::kConceptNameCodeSequence, m_doc.m_strContextNameCodeValue,
                   m_doc.m_strContextNameDesignator, m_doc.m_strContextNameVersion, m_doc.m_strContextNameMeaning);
    jqecgdoc::Code(context, jqecgdoc::kConceptCodeSequence, m_doc.m_strContextConceptCodeValue,
                   m_doc.m_strContextConceptDesignator, m_doc.m_strContextConceptVersion,
                   m_doc.m_strContextConceptMeaning);
}

// Reads the first multiplex group. The header numbers are stored first, Contradiction then weighs
// them against the definitions and the data, and only a group that passes has its channels and
// samples read.
void CJqEcgDoc::Reader::Waveform()
{
    using jqecgdoc::Number;
    CDcmItem waveform(1);
    if (m_object.GetValue(jqecgdoc::kWaveformSequence, &waveform) != DCM_SUCCESS) {
        // A report or an image would show an empty grid.
        m_refusal.Format(L"It holds no waveform (no waveform sequence): it is a \"%s\" object of SOP class %s.",
                         static_cast<const wchar_t*>(m_doc.m_strModality),
                         m_doc.m_strSopClassUID.IsEmpty() ? L"none" : static_cast<const wchar_t*>(m_doc.m_strSopClassUID));
        return;
    }
    m_doc.m_strWaveformOriginality = jqecgdoc::Text(waveform, 0x003A0004);
    m_doc.m_strSampleInterpretation = jqecgdoc::Text(waveform, 0x54001006);
    // The file's own channel count is kept beside the capped one, because it sets the stride of
    // the interleaved data. With 15 channels of 16 bits, 13 are kept but a time point still takes
    // 30 bytes.
    const DWORD fileChannels = Number(waveform, 0x003A0005);
    const DWORD fileSamples = Number(waveform, 0x003A0010);
    m_doc.m_nChannels = std::min<DWORD>(fileChannels, kMaxChannels);
    m_doc.m_nSamples = fileSamples;
    m_doc.m_nFrequency = Number(waveform, 0x003A001A);
    // Has to be stored before Contradiction runs, which takes the width from the document and not
    // from the waveform item.
    m_doc.m_nBitsAllocated = Number(waveform, 0x54001004);
    m_refusal = Contradiction(waveform, fileChannels, fileSamples);
    if (!m_refusal.IsEmpty())
        return;
    Channels(waveform);
    Samples(waveform, fileChannels, fileSamples);
}

// A header that its data contradict is refused, saying what disagrees: drawn, it gave noise
// over the patient header or an empty grid. Data shorter than the header says are shown as far
// as they go.
CString CJqEcgDoc::Reader::Contradiction(CDcmItem& waveform, DWORD fileChannels, DWORD fileSamples) const
{
    // Stays empty when nothing disagrees; the caller takes any text as a refusal.
    CString why;
    double frequency = 0;
    // Read again as a double, since Number would give 0 for a missing, a negative and a fractional
    // rate below 1 alike. The negated comparison also catches NaN.
    if (waveform.GetValue(0x003A001A, &frequency) != DCM_SUCCESS || !(frequency > 0)) {
        why.Format(L"Its sampling frequency (%s) is not a positive number.",
                   static_cast<const wchar_t*>(jqecgdoc::Text(waveform, 0x003A001A)));
        return why;
    }
    if (fileChannels == 0) {
        why = L"It declares no waveform channels: there is nothing to draw.";
        return why;
    }
    // Counting stops one past the declared number, which is enough to prove a surplus without
    // walking a long sequence. With 12 declared and 40 defined it ends at 13 and the message says
    // "more than 12"; with 5 defined it says 5.
    DWORD defined = 0;
    CDcmItem definition(1);
    for (DCMRESULT more = waveform.GetValue(jqecgdoc::kChannelDefinitionSequence, &definition);
         more == DCM_SUCCESS && defined <= fileChannels;
         more = waveform.GetNextValue(jqecgdoc::kChannelDefinitionSequence, &definition))
        ++defined;
    if (defined != fileChannels) {
        why.Format(L"It declares %lu waveform channels but defines %s%lu.", static_cast<unsigned long>(fileChannels),
                   defined > fileChannels ? L"more than " : L"", static_cast<unsigned long>(std::min(defined, fileChannels)));
        return why;
    }
    const DWORD bits = m_doc.m_nBitsAllocated;
    // Samples of 8 bits pass here as a valid header; Samples then leaves them undrawn with a
    // notice.
    if (bits != 8 && bits != 16) {
        why.Format(L"Its samples are declared %lu bits wide, not 8 or 16.", static_cast<unsigned long>(bits));
        return why;
    }
    unsigned long length = 0;
    // The status is not tested: without data the length stays 0, which is no contradiction, and
    // Samples reports the absence.
    waveform.GetValueLength(jqecgdoc::kWaveformData, 1, &length);
    // The leading 1ULL makes the whole product 64 bits wide; 12 channels of 5000 samples at 16
    // bits take 120000 bytes.
    const unsigned long long expected = 1ULL * fileChannels * fileSamples * (bits / 8);
    // One byte over is allowed because DICOM pads values to an even length: 3 channels of 5
    // samples at 8 bits take 15 bytes and are stored as 16.
    if (length > expected + 1) {
        why.Format(L"Its waveform data hold %lu bytes, more than the %llu that %lu channels of %lu samples of %lu "
                   L"bits take.",
                   length, expected, static_cast<unsigned long>(fileChannels), static_cast<unsigned long>(fileSamples),
                   static_cast<unsigned long>(bits));
        return why;
    }
    return why;
}

// Fills the slots in the order of the definitions. That order is also the order of the channels
// within each time point, so slot i describes the array that Samples fills at index i.
void CJqEcgDoc::Reader::Channels(CDcmItem& waveform)
{
    using jqecgdoc::Text;
    CDcmItem definition(1);
    DCMRESULT more = waveform.GetValue(jqecgdoc::kChannelDefinitionSequence, &definition);
    for (DWORD i = 0; more == DCM_SUCCESS && i < m_doc.m_nChannels; ++i) {
        JqEcgChannel& channel = m_doc.m_channels[i];
        channel.strSensitivity = Text(definition, 0x003A0210);
        channel.strCorrectionFactor = Text(definition, 0x003A0212);
        channel.strBaseline = Text(definition, 0x003A0213);
        channel.strTimeSkew = Text(definition, 0x003A0214);
        channel.strSampleSkew = Text(definition, 0x003A0215);
        channel.strBitsStored = Text(definition, 0x003A021A);
        channel.strFilterLow = Text(definition, 0x003A0220);
        channel.strFilterHigh = Text(definition, 0x003A0221);
        jqecgdoc::Code(definition, 0x003A0208, channel.strSourceCodeValue, channel.strSourceDesignator,
                       channel.strSourceVersion, channel.strSourceMeaning);
        jqecgdoc::Code(definition, 0x003A0211, channel.strUnitsCodeValue, channel.strUnitsDesignator,
                       channel.strUnitsVersion, channel.strUnitsMeaning);
        // The first channel with a units code names the unit for the whole document, which
        // GainUnitsLabel turns into the label of the gain.
        if (!channel.strUnitsCodeValue.IsEmpty() && m_doc.m_strUnitsLabel.IsEmpty())
            m_doc.m_strUnitsLabel = channel.strUnitsCodeValue;
        channel.bAbsent = 0;
        more = waveform.GetNextValue(jqecgdoc::kChannelDefinitionSequence, &definition);
    }
}

// De-interleaves the multiplexed samples. Only the first 13 channels get arrays, and only the
// time points that the data really hold are decoded.
void CJqEcgDoc::Reader::Samples(CDcmItem& waveform, DWORD fileChannels, DWORD fileSamples)
{
    unsigned long length = 0;
    // Trouble with the data from here on ends in a notice, not a refusal. The sample arrays then
    // stay empty and GetSamples returns null for them.
    if (waveform.GetValueLength(jqecgdoc::kWaveformData, 1, &length) != DCM_SUCCESS || length == 0) {
        m_doc.m_strNotice = L"The file holds no waveform data: the channels are drawn empty.";
        return;
    }
    std::vector<unsigned char> data(length);
    jqecgdoc::ChunkTarget target{data.data(), length, 0};
    if (waveform.GetValue(jqecgdoc::kWaveformData, &target, jqecgdoc::CopyWaveformChunk) != DCM_SUCCESS) {
        m_doc.m_strNotice = L"The waveform data could not be read: the channels are drawn empty.";
        return;
    }
    // The test for zero channels guards the division that follows.
    if (fileChannels == 0 || m_doc.m_strSampleInterpretation != L"SS" || m_doc.m_nBitsAllocated != 16) {
        m_doc.m_strNotice.Format(L"Its samples are \"%s\" of %lu bits; only signed 16-bit samples (SS) are drawn.",
                                 static_cast<const wchar_t*>(m_doc.m_strSampleInterpretation),
                                 static_cast<unsigned long>(m_doc.m_nBitsAllocated));
        return;
    }
    // Both divisions round down, so an odd last byte and an incomplete last time point are
    // dropped: 100001 bytes of 12 channels hold 50000 values and thus 4166 points.
    const unsigned long long points = length / 2 / fileChannels;
    const DWORD samples = static_cast<DWORD>(std::min<unsigned long long>(fileSamples, points));
    if (samples < fileSamples)
        m_doc.m_strNotice.Format(L"The waveform data end after %lu of the %lu samples the header declares: the "
                                 L"rest is missing.",
                                 static_cast<unsigned long>(samples), static_cast<unsigned long>(fileSamples));
    // Lowered to what was decoded, so that each array filled next holds exactly m_nSamples values
    // and a loop up to that count stays inside it.
    m_doc.m_nSamples = samples;
    for (DWORD c = 0; c < m_doc.m_nChannels; ++c)
        m_doc.m_samples[c].assign(samples, 0);
    const unsigned char* p = data.data();
    for (DWORD t = 0; t < samples; ++t) {
        // Walks over the channels that are not kept too, because the pointer must pass their bytes
        // to reach the next time point.
        for (DWORD c = 0; c < fileChannels; ++c, p += 2) {
            if (c < m_doc.m_nChannels)
                m_doc.m_samples[c][t] = static_cast<short>(p[0] | (p[1] << 8));
        }
    }
}

void CJqEcgDoc::Reader::Annotations()
{
    CDcmItem item(1);
    DCMRESULT more = m_object.GetValue(jqecgdoc::kAnnotationSequence, &item);
    for (int k = 0; more == DCM_SUCCESS && k < kMaxAnnotations;) {
        // The item is read straight into the next slot, and k moves on only when it has a concept
        // name or a text. An item with neither leaves the slot to the next one, so the limit of 20
        // counts kept annotations and no gaps arise.
        JqEcgAnnotation& record = m_doc.m_annotations[k];
        record.strText = jqecgdoc::Text(item, 0x00700006);
        const bool named = jqecgdoc::Code(item, jqecgdoc::kConceptNameCodeSequence, record.strNameCodeValue,
                                          record.strNameDesignator, record.strNameVersion, record.strNameMeaning);
        if (named || !record.strText.IsEmpty()) {
            Annotation(item, record);
            ++k;
        }
        more = m_object.GetNextValue(jqecgdoc::kAnnotationSequence, &item);
    }
}

void CJqEcgDoc::Reader::Annotation(CDcmItem& item, JqEcgAnnotation& record)
{
    record.bAbsent = 0;
    record.strTemporalRangeType = jqecgdoc::Text(item, 0x0040A130);
    jqecgdoc::Code(item, 0x004008EA, record.strUnitsCodeValue, record.strUnitsDesignator, record.strUnitsVersion,
                   record.strUnitsMeaning);
    bool more = false;
    // Fetches the first value before the loop asks for the following ones; values 60, 62 and 65
    // are stored as "60 62 65".
    CString value = jqecgdoc::Text(item, 0x0040A30A);
    int count = 0;
    if (item.GetValueCount(0x0040A30A, &count) == DCM_SUCCESS && count > 0) {
        record.strNumericValues = value;
        for (CString next = jqecgdoc::NextText(item, 0x0040A30A, more); more;
             next = jqecgdoc::NextText(item, 0x0040A30A, more))
            record.strNumericValues += L" " + next;
    }
    unsigned long channel = 0;
    // The element lists pairs of group and channel, of which the first pair is kept. With a single
    // value only the group is set.
    if (item.GetValue(0x0040A0B0, &channel) == DCM_SUCCESS) {
        record.nRefGroup = static_cast<DWORD>(channel);
        if (item.GetNextValue(0x0040A0B0, &channel) == DCM_SUCCESS)
            record.nRefChannel = static_cast<DWORD>(channel);
    }
    unsigned long position = 0;
    // Positions are appended, so the record must have been emptied by Clear before a new file is
    // read.
    for (DCMRESULT got = item.GetValue(0x0040A132, &position); got == DCM_SUCCESS;
         got = item.GetNextValue(0x0040A132, &position))
        record.samplePositions.push_back(static_cast<DWORD>(position));
}

CJqEcgDoc::CJqEcgDoc() : m_app(std::make_unique<CDcmApp>()), m_object(std::make_unique<CDcmObject>()) {}

// Defined here because the header only declares CDcmApp and CDcmObject, and unique_ptr needs the
// complete types to delete them.
CJqEcgDoc::~CJqEcgDoc() = default;

// Empties everything that a read fills, but neither m_strError nor m_bUnreadable: OnOpenDocument
// calls it after a failure and the frame must still be able to ask for the reason.
void CJqEcgDoc::Clear()
{
    for (CString* text : {&m_strSopClassUID, &m_strSopInstanceUID, &m_strPatientName, &m_strPatientID,
                          &m_strPatientSex, &m_strPatientAge, &m_strPatientSize, &m_strPatientWeight,
                          &m_strStudyInstanceUID, &m_strStudyDate, &m_strStudyTime, &m_strAccessionNumber,
                          &m_strSeriesInstanceUID, &m_strSeriesDate, &m_strSeriesTime, &m_strModality,
                          &m_strPerformingPhysician, &m_strManufacturer, &m_strInstitutionName, &m_strModelName,
                          &m_strDeviceSerialNumber, &m_strSoftwareVersions, &m_strInstanceNumber,
                          &m_strContentDate, &m_strContentTime, &m_strAcquisitionDateTime,
                          &m_strContextNameMeaning, &m_strContextNameDesignator, &m_strContextNameCodeValue,
                          &m_strContextNameVersion, &m_strContextConceptMeaning, &m_strContextConceptCodeValue,
                          &m_strContextConceptDesignator, &m_strContextConceptVersion,
                          &m_strWaveformOriginality, &m_strSampleInterpretation, &m_strListing, &m_strUnitsLabel,
                          &m_strNotice})
        text->Empty();
    for (JqEcgChannel& channel : m_channels)
        channel.Clear();
    for (JqEcgAnnotation& annotation : m_annotations)
        annotation.Clear();
    for (std::vector<short>& samples : m_samples)
        std::vector<short>().swap(samples);
    m_nChannels = m_nSamples = m_nFrequency = m_nBitsAllocated = 0;
}

// The array holds m_nSamples values and belongs to the document; the pointer is void once Clear or
// another read has run.
const short* CJqEcgDoc::GetSamples(int channel) const
{
    if (channel < 0 || channel >= kMaxChannels || m_samples[channel].empty())
        return nullptr;
    return m_samples[channel].data();
}

namespace jqecgdoc {

// Decoded a run of whole lines at a time straight into the listing's own buffer: a file of a
// million elements lists some hundred megabytes, and a wide copy of the whole takes four times
// as much again.
CString WideListing(const std::string& text)
{
    constexpr size_t kRun = 1 << 20;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + kRun);
        // A run ends after its last newline, so that no multi-byte character is split between two
        // conversions. A newline from before the run is not taken, since the end would then fall
        // back to the start and the loop would stand still; a line longer than a run is cut at its
        // full size.
        const size_t newline = end < text.size() ? text.rfind('\n', end) : std::string::npos;
        if (newline != std::string::npos && newline >= at)
            end = newline + 1;
        runs.emplace_back(at, end - at);
        at = end;
    }
    std::vector<int> lengths;
    size_t total = 0;
    for (const auto& [at, size] : runs) {
        // The first pass only measures, so the listing can be allocated once at its full length;
        // the second pass writes into it.
        lengths.push_back(MultiByteToWideChar(CP_ACP, 0, text.data() + at, static_cast<int>(size), nullptr, 0));
        total += static_cast<size_t>(std::max(lengths.back(), 0));
    }
    CString listing;
    // A CString counts its length in an int, so a longer listing comes back empty, as one without
    // text does.
    if (total == 0 || total > static_cast<size_t>(INT_MAX))
        return listing;
    wchar_t* buffer = listing.GetBufferSetLength(static_cast<int>(total));
    size_t written = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (lengths[i] > 0)
            written += static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.data() + runs[i].first,
                                                               static_cast<int>(runs[i].second), buffer + written,
                                                               lengths[i]));
    }
    // Sets the length to what was really written, since a run that fails in the second pass adds
    // nothing.
    listing.ReleaseBuffer(static_cast<int>(written));
    return listing;
}

// The listing goes through a private temporary file: the program folder may be read-only,
// and a listing of patient data must not be readable by others. The object is closed once it is
// listed, so that the memory of its elements is free again before the listing is read.
CString ListObject(CDcmObject& object)
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"kestrin-dump-", 0, path) == 0) {
        // The object is closed on this way out as well, so the caller gets it back closed whether
        // or not a listing was made.
        object.Close();
        return CString();
    }
    object.List(CString(path));
    object.Close();
    std::string text;
    {
        // The inner block ends the file object before the temporary file is removed, as Windows
        // does not normally delete a file that is still open.
        CFile file;
        if (file.Open(path, CFile::modeRead)) {
            const ULONGLONG size = file.GetLength();
            text.resize(static_cast<size_t>(size));
            // Cuts the text to the bytes that the read returned, so a short read leaves no zeros
            // at the end.
            text.resize(size ? file.Read(text.data(), static_cast<UINT>(size)) : 0);
        }
    }
    std::remove(base::ToNarrow(path, CP_UTF8).c_str());
    return WideListing(text);
}

} // namespace jqecgdoc

IMPLEMENT_DYNCREATE(CJqEcgDoc, CDocument)

BOOL CJqEcgDoc::ReadWaveformFile(LPCWSTR path)
{
    // This changes the directory of the whole process, and a relative path handed to Open further
    // down is resolved against the program folder.
    SetCurrentDirectoryW(base::ProgramFolder().c_str());
    CDcmApp::DcmInit();
    // Matched by a Release on each of the returns below; a new early return needs one too, along
    // with closing the object.
    m_app->Register(L"JqECG");
    const CString file(path);
    if (m_object->Create() != DCM_SUCCESS || m_object->Open(file) != DCM_SUCCESS ||
        m_object->ReadFile(*m_app) != DCM_SUCCESS) {
        // The toolkit's reason: cut short, no DICOM file, nested too deep ...
        m_strError = L"The file is not a readable DICOM file: " + m_object->GetErrorMessage() + L".";
        m_object->Close();
        m_app->Release();
        return FALSE;
    }
    // Comes only after the file has been read, so a file that fails earlier leaves the old
    // contents in place until OnOpenDocument empties them.
    Clear();
    Reader reader(*this, *m_object);
    reader.TopLevel();
    reader.AcquisitionContext();
    reader.Waveform();
    if (!reader.Refusal().IsEmpty()) {
        m_object->Close();
        m_app->Release();
        Clear();
        m_strError = reader.Refusal();
        return FALSE;
    }
    reader.Annotations();

    // The listing is made from a fresh read. If that fails the whole load fails, although the
    // fields are already filled; OnOpenDocument then clears them.
    m_object->Close();
    if (m_object->Create() != DCM_SUCCESS || m_object->Open(file) != DCM_SUCCESS ||
        m_object->ReadFile(*m_app) != DCM_SUCCESS) {
        m_object->Close();
        m_app->Release();
        m_strError = L"The file could not be read again for its listing.";
        return FALSE;
    }
    m_strListing = jqecgdoc::ListObject(*m_object);
    m_object->Close();
    m_app->Release();
    m_strError.Empty();
    return TRUE;
}

CString CJqEcgDoc::PatientNameShown() const
{
    CString name = m_strPatientName;
    name.Replace(L"^", L" ");
    return name;
}

// Missing texts leave their commas in place: with only the ID 17 and the sex F, the title begins
// "17, , , F".
CString CJqEcgDoc::TitleText() const
{
    CString title = L"$_PID, $_PNAME, $_PAGE, $_PSEX, $_SACC, $_SDTTM";
    title.Replace(L"$_PID", m_strPatientID);
    title.Replace(L"$_PNAME", PatientNameShown());
    title.Replace(L"$_PAGE", m_strPatientAge);
    title.Replace(L"$_PSEX", m_strPatientSex);
    title.Replace(L"$_SACC", m_strAccessionNumber);
    title.Replace(L"$_SDTTM", m_strStudyDate + L" " + m_strStudyTime);
    return title;
}

// Null while the first view is missing, has no window or sits in another kind of parent. Opening
// then still loads the file, while OnNewDocument fails.
CMainFrame* CJqEcgDoc::Frame() const
{
    CView* view = GetView(0);
    return view != nullptr && view->GetSafeHwnd() != nullptr ? dynamic_cast<CMainFrame*>(view->GetParent()) : nullptr;
}

BOOL CJqEcgDoc::OnOpenDocument(LPCWSTR path)
{
    // Reset before the base class tries the file, so the flag tells a file that could not be
    // opened from one that opened but could not be read.
    m_bUnreadable = FALSE;
    if (!CDocument::OnOpenDocument(path)) {
        m_strError = L"The file could not be opened.";
        return FALSE;
    }
    CMainFrame* frame = Frame();
    if (!ReadWaveformFile(path)) {
        m_bUnreadable = TRUE;
        Clear();
        SetTitle(jqecgdoc::kEmptyTitle);
        if (frame != nullptr) {
            // Posted and not sent, so that the new empty document is made after this failed open
            // has returned.
            frame->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
            frame->SetWindowText(jqecgdoc::kEmptyTitle);
        }
        return FALSE;
    }
    SetTitle(TitleText());
    if (frame != nullptr) {
        frame->SetWindowText(GetTitle());
        // Comes last, when the fields and the title are complete.
        frame->SetDocument(this);
    }
    return TRUE;
}

BOOL CJqEcgDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    Clear();
    // Kept over the calls to the frame and put back at the end, because a failed open requests
    // this new document and its reason must still be readable afterwards.
    const CString error = m_strError;
    SetTitle(jqecgdoc::kEmptyTitle);
    CMainFrame* frame = Frame();
    if (frame == nullptr)
        return FALSE;
    frame->SetDocument(this);
    frame->GetControlBar().ResetClosePrint();
    frame->SetWindowText(jqecgdoc::kEmptyTitle);
    m_strError = error;
    return TRUE;
}

void CJqEcgDoc::OnCloseDocument()
{
    Clear();
    CDcmApp::DcmExit();
    // The base call goes last, since in MFC closing a document can delete it and no member may be
    // touched after that.
    CDocument::OnCloseDocument();
}

CString CJqEcgDoc::GainUnitsLabel() const
{
    // Lowers a copy, so a label in other units, such as mm[Hg], is returned in its own spelling.
    const CString units = CString(m_strUnitsLabel).MakeLower();
    return units == L"uv" || units == L"mv" ? CString(L"mV") : m_strUnitsLabel;
}
