/*
 * Manages a DICOM file set: a folder with a DICOMDIR and the files its records name. InsertFile
 * and DeleteFileW only queue items; Commit applies each one by walking the directory, where
 * OnGetRecord looks for the matching record level by level and OnGetRecordEnd places a new file.
 * The item's Action steers the walk, and m_commit gives the callbacks the state of the running
 * commit. New files are copied first, then the DICOMDIR is replaced, and only then are old files
 * removed, so a failure before that can be undone. Open has to come first, as it sets the folder
 * and the totals.
 */
#include "Morrin/DcmFileSet.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmDirRecord.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/ObjectText.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Morrin/FileSetPaths.h"
#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/File.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using ambrel::ReadText;

namespace tag {
// The upper 16 bits are the group and the lower 16 the element: 0x00041430 is (0004,1430).
constexpr unsigned long FileMetaInformationVersion = 0x00020001;
constexpr unsigned long MediaStorageSOPClassUID = 0x00020002;
constexpr unsigned long MediaStorageSOPInstanceUID = 0x00020003;
constexpr unsigned long TransferSyntaxUID = 0x00020010;
constexpr unsigned long SourceApplicationEntityTitle = 0x00020016;
constexpr unsigned long FileSetID = 0x00041130;
constexpr unsigned long FileSetConsistencyFlag = 0x00041212;
constexpr unsigned long RecordInUseFlag = 0x00041410;
constexpr unsigned long DirectoryRecordType = 0x00041430;
constexpr unsigned long ReferencedFileID = 0x00041500;
constexpr unsigned long ReferencedSOPClassUIDInFile = 0x00041510;
constexpr unsigned long ReferencedSOPInstanceUIDInFile = 0x00041511;
constexpr unsigned long ReferencedTransferSyntaxUIDInFile = 0x00041512;
constexpr unsigned long SpecificCharacterSet = 0x00080005;
constexpr unsigned long StudyDate = 0x00080020;
constexpr unsigned long SeriesDate = 0x00080021;
constexpr unsigned long ContentDate = 0x00080023;
constexpr unsigned long StudyTime = 0x00080030;
constexpr unsigned long SeriesTime = 0x00080031;
constexpr unsigned long ContentTime = 0x00080033;
constexpr unsigned long SOPClassUID = 0x00080016;
constexpr unsigned long SOPInstanceUID = 0x00080018;
constexpr unsigned long AccessionNumber = 0x00080050;
constexpr unsigned long Modality = 0x00080060;
constexpr unsigned long StudyDescription = 0x00081030;
constexpr unsigned long SeriesDescription = 0x0008103E;
constexpr unsigned long PatientName = 0x00100010;
constexpr unsigned long PatientID = 0x00100020;
constexpr unsigned long PatientBirthDate = 0x00100030;
constexpr unsigned long PatientSex = 0x00100040;
constexpr unsigned long StudyInstanceUID = 0x0020000D;
constexpr unsigned long SeriesInstanceUID = 0x0020000E;
constexpr unsigned long StudyID = 0x00200010;
constexpr unsigned long SeriesNumber = 0x00200011;
constexpr unsigned long InstanceNumber = 0x00200013;
constexpr unsigned long DocumentTitle = 0x00420010;
constexpr unsigned long MIMETypeOfEncapsulatedDocument = 0x00420012;
constexpr unsigned long ConceptNameCodeSequence = 0x0040A043;
// End mark for reading a data set without preamble. (FFFC,FFFC) is the tag of trailing padding,
// which sorts behind the ordinary attributes.
constexpr unsigned long StopTag = 0xFFFCFFFC;
} // namespace tag

constexpr int kRootEntity = 1;
constexpr wchar_t kEncapsulatedPDF[] = L"1.2.840.10008.5.1.4.1.1.104.1";
constexpr wchar_t kMediaStorageDirectory[] = L"1.2.840.10008.1.3.10";
constexpr wchar_t kExplicitLittleEndian[] = L"1.2.840.10008.1.2.1";

// Paths are UTF-8 in both directions; ToPath and FromPath must use the same code page, or names
// outside ASCII would not survive the way there and back.
fs::path ToPath(const CString& text)
{
    return fs::path(base::ToNarrow(text.str(), CP_UTF8));
}

CString FromPath(const fs::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8));
}

// Looks at the entry itself and does not follow a link, so a link whose target is gone still
// counts as existing. CopyIntoSet therefore never takes such a name for a free one.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// One supply call with the two bytes of File Meta Information Version.
MC_STATUS SupplyMetaVersion(int, unsigned long, int, void*, int* size, void** data, int* last)
{
    // Static because the bytes are read through *data after this function has returned.
    static unsigned char version[2] = {0x00, 0x01};
    *size = 2;
    *data = version;
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

// Everything except an encapsulated PDF is recorded as IMAGE, whatever its SOP class.
const wchar_t* LeafKind(const DcmFileItem& item)
{
    return item.SOPClassUID == kEncapsulatedPDF ? L"ENCAP DOC" : L"IMAGE";
}

// Maps the record type stored in the directory to the name used when a record is added. The
// nullptr for any other text, the empty one included, is how PlaceFile recognises a level where
// nothing can be placed.
const wchar_t* TypeName(const CString& kind)
{
    if (kind == L"PATIENT")
        return L"DIR_REC_PATIENT";
    if (kind == L"STUDY")
        return L"DIR_REC_STUDY";
    if (kind == L"SERIES")
        return L"DIR_REC_SERIES";
    if (kind == L"IMAGE")
        return L"DIR_REC_IMAGE";
    if (kind == L"ENCAP DOC")
        return L"DIR_REC_ENCAP_DOC";
    return nullptr;
}

} // namespace

// Lives on the stack of Commit and is reached through m_commit, which is set back to nullptr on
// both ways out. It collects what Undo must take back and what may be removed only after success.
struct CDcmFileSet::CommitState {
    std::vector<fs::path> createdFiles;
    std::vector<fs::path> createdFolders;
    // Files of deleted records and moved sources stay on disk until the new DICOMDIR is in place,
    // so Undo never has to bring one back.
    std::vector<fs::path> filesToDelete;
    std::vector<fs::path> movedSources;
    // Once set, the whole commit is undone.
    bool failed = false;
    // Concerns one item only and is cleared before each walk; it tells Commit that a callback has
    // dealt with the item.
    bool handled = false;
};

CDcmFileSet::CDcmFileSet(CDcmApp* app) : m_app(app)
{
}

CDcmFileSet::~CDcmFileSet() = default;

CString CDcmFileSet::DirectoryPath() const
{
    return m_folder + L"/DICOMDIR";
}

// Loads the DICOMDIR and sets m_unreadable, which Commit checks before it changes anything.
DCMRESULT CDcmFileSet::ReadDirectory()
{
    m_unreadable = m_app == nullptr;
    if (m_app == nullptr)
        return DCM_FAILURE;
    const DCMRESULT opened = CDcmDir::Open(DirectoryPath());
    // A missing DICOMDIR is a new, empty set: m_unreadable stays false, so a later Commit may
    // create the file.
    if (opened != DCM_SUCCESS || !Exists(ToPath(DirectoryPath())))
        return opened;
    if (ReadFile(*m_app, nullptr, nullptr) == DCM_SUCCESS)
        return DCM_SUCCESS;
    // Start over empty, but never write over a directory that could not be read.
    m_unreadable = true;
    CDcmDir::Open(DirectoryPath());
    return DCM_FAILURE;
}

DCMRESULT CDcmFileSet::Open(const CString& folder)
{
    // The totals start from zero because the counting walk in Verify adds to them.
    m_committedSize = 0;
    m_pendingSize = 0;
    m_fileCount = 0;
    m_folder = folder;
    // Trailing slashes go so that joined paths have just one: "/data/set//" becomes "/data/set".
    // The length check keeps the root "/" intact.
    while (m_folder.GetLength() > 1 && m_folder[m_folder.GetLength() - 1] == L'/')
        m_folder.Delete(m_folder.GetLength() - 1);
    const DCMRESULT result = ReadDirectory();
    Verify();
    return result;
}

DCMRESULT CDcmFileSet::Close()
{
    const DCMRESULT result = CDcmDir::Close();
    m_committedSize = 0;
    m_pendingSize = 0;
    m_fileCount = 0;
    return result;
}

// Runs the walk with Action 0, for which OnGetRecord enters every patient, study and series and
// counts the files. It changes no record, and files that cannot be counted do not show in the
// result.
DCMRESULT CDcmFileSet::Verify()
{
    DcmFileItem counting;
    counting.Action = 0;
    GetRecord(nullptr, &counting, nullptr, nullptr);
    return DCM_SUCCESS;
}

// Copies everything the directory records will need, so that Commit can build them from the queue
// entry. Only a file size that cannot be read makes it fail; the attributes are not checked.
bool CDcmFileSet::FillItem(CDcmObject& object, const CString& path, DcmFileItem& item) const
{
    item.SourcePath = path;
    std::error_code error;
    const auto size = fs::file_size(ToPath(path), error);
    if (error)
        return false;
    item.FileSize = static_cast<int>(size);
    int code = 0;
    object.GetNLS(&code);
    item.NLSCode = code;
    item.TransferSyntaxUID = ReadText(object, tag::TransferSyntaxUID);
    // The second value is asked for only after the first was found. At most two character sets are
    // carried along.
    if (object.GetValue(tag::SpecificCharacterSet, item.CharacterSet1) == DCM_SUCCESS)
        object.GetNextValue(tag::SpecificCharacterSet, item.CharacterSet2);
    item.PatientID = ReadText(object, tag::PatientID);
    item.PatientName = ReadText(object, tag::PatientName);
    item.PatientSex = ReadText(object, tag::PatientSex);
    item.PatientBirthDate = ReadText(object, tag::PatientBirthDate);
    item.StudyInstanceUID = ReadText(object, tag::StudyInstanceUID);
    item.StudyID = ReadText(object, tag::StudyID);
    item.StudyDate = ReadText(object, tag::StudyDate);
    item.StudyTime = ReadText(object, tag::StudyTime);
    item.StudyDescription = ReadText(object, tag::StudyDescription);
    item.AccessionNumber = ReadText(object, tag::AccessionNumber);
    item.SeriesInstanceUID = ReadText(object, tag::SeriesInstanceUID);
    item.SeriesNumber = ReadText(object, tag::SeriesNumber);
    item.SeriesDate = ReadText(object, tag::SeriesDate);
    item.SeriesTime = ReadText(object, tag::SeriesTime);
    item.SeriesDescription = ReadText(object, tag::SeriesDescription);
    item.Modality = ReadText(object, tag::Modality);
    item.SOPClassUID = ReadText(object, tag::SOPClassUID);
    item.SOPInstanceUID = ReadText(object, tag::SOPInstanceUID);
    item.InstanceNumber = ReadText(object, tag::InstanceNumber);
    item.ContentDate = ReadText(object, tag::ContentDate);
    item.ContentTime = ReadText(object, tag::ContentTime);
    if (item.SOPClassUID == kEncapsulatedPDF)
        item.MIMEType = ReadText(object, tag::MIMETypeOfEncapsulatedDocument);
    return true;
}

// Only checks and queues the file; nothing is copied before Commit. The kind of file is decided
// from its first bytes, and what fits neither form is refused.
DCMRESULT CDcmFileSet::InsertFile(const CString& path)
{
    if (m_app == nullptr || !Exists(ToPath(path)))
        return DCM_FAILURE;
    // 128 bytes of preamble and the 4 bytes "DICM" make 132; a shorter file is refused even if it
    // has no preamble.
    unsigned char head[132];
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            return DCM_FAILURE;
        if (file.Read(head, sizeof head) < sizeof head)
            return DCM_FAILURE;
    } catch (const CException&) {
        return DCM_FAILURE;
    }
    DcmFileItem item;
    CDcmObject object;
    if (std::memcmp(head + 128, "DICM", 4) == 0) {
        if (object.Open(path) != DCM_SUCCESS ||
            object.ReadFileBypassOBOW(*m_app, nullptr, nullptr) != DCM_SUCCESS)
            return DCM_FAILURE;
        item.SourceKind = 2;
    } else if ((head[0] == 0x08 || head[0] == 0x02) && head[1] == 0x00) {
        // Without a preamble the file must begin with a little-endian group number: the bytes 08
        // 00 are group 0008 and 02 00 are group 0002.
        unsigned long errorTag = 0;
        // The mask clears the element, so reading starts at 0x00020000, and a file that begins
        // with group 0002 is taken in from its first element.
        if (object.Create() != DCM_SUCCESS ||
            object.ReadStreamFile(tag::FileMetaInformationVersion & 0xFFFF0000, tag::StopTag,
                                  IMPLICIT_LITTLE_ENDIAN, &errorTag, path) != DCM_SUCCESS)
            return DCM_FAILURE;
        item.SourceKind = 1;
    } else {
        return DCM_FAILURE;
    }
    if (!FillItem(object, path, item))
        return DCM_FAILURE;
    // The item is queued only when all its data could be gathered, so a refused file leaves queue
    // and pending size unchanged.
    item.Action = 1;
    m_queue.push_back(item);
    m_pendingSize += static_cast<std::uint32_t>(item.FileSize);
    return DCM_SUCCESS;
}

// Queues the removal. Patient, study, series and instance are taken from the file itself, because
// the walk finds the record through these four values.
DCMRESULT CDcmFileSet::DeleteFileW(const CString& path)
{
    if (m_app == nullptr || !Exists(ToPath(path)))
        return DCM_FAILURE;
    CDcmObject object;
    object.Open(path);
    object.ReadFileBypassOBOW(*m_app, nullptr, nullptr);
    DcmFileItem item;
    if (!FillItem(object, path, item))
        return DCM_FAILURE;
    item.Action = 2;
    m_queue.push_back(item);
    m_pendingSize -= static_cast<std::uint32_t>(item.FileSize);
    return DCM_SUCCESS;
}

// Takes back the effect each queued item had on the pending size. With an insert of 100 bytes and
// a delete of 40 the total had grown by 60, and subtracting 100 and adding 40 restores it. Files
// and directory need no repair, since queued items have not been applied.
DCMRESULT CDcmFileSet::Rollback()
{
    for (const DcmFileItem& item : m_queue) {
        if (item.Action == 1)
            m_pendingSize -= static_cast<std::uint32_t>(item.FileSize);
        else if (item.Action == 2)
            m_pendingSize += static_cast<std::uint32_t>(item.FileSize);
    }
    m_queue.clear();
    return DCM_SUCCESS;
}

// Default for a Commit without a callback. An override that returns anything but DCM_SUCCESS makes
// the whole commit fail.
DCMRESULT CDcmFileSet::OnCommit(DcmFileItem*, FSACT, void*)
{
    return DCM_SUCCESS;
}

bool CDcmFileSet::MakeFileSetUID(CString& uid) const
{
    // One generator for the process, rooted at the organisation's root. The prefix repeats
    // the root (then ".99.99"); where that leaves no room for a valid UID of 64 characters,
    // the shorter forms follow.
    static CDcmUIDGenerator generator(CDcmUIDGenerator::DefaultRoot(), CString());
    const CString root = generator.GetUIDRoot();
    for (const CString& prefix : {root + L".99.99", CString(L"99.99"), CString()}) {
        generator.SetUIDPrefix(prefix);
        uid = generator.Generate();
        if (morrin::IsValidUID(uid))
            return true;
    }
    // Commit asks for the UID before it touches files or records, so this failure leaves nothing
    // to undo.
    return false;
}

// Turns the Referenced File ID of a record, one value per path component, into a path below
// m_folder. False means the path must not be used.
bool CDcmFileSet::ResolveFileID(CDcmDirRecord& record, CString& path) const
{
    std::vector<CString> components;
    CString value;
    // GetValue fetches the first component and GetNextValue the following ones, until a call no
    // longer succeeds. The order of the values is the order of the folders.
    for (DCMRESULT r = record.GetValue(tag::ReferencedFileID, value); r == DCM_SUCCESS;
         r = record.GetNextValue(tag::ReferencedFileID, value))
        components.push_back(value);
    CString relative;
    if (!morrin::RelativePathFromFileID(components, relative))
        return false;
    path = m_folder + L"/" + relative;
    // A file that is gone is harmless; one that exists must lie inside the set.
    return !Exists(ToPath(path)) || morrin::ResolvesInside(m_folder, path);
}

// Counts files that are really there: a record whose file is missing, or leads out of the set,
// adds neither size nor count. The pending size follows the committed one.
bool CDcmFileSet::CountFile(CDcmDirRecord& record)
{
    CString path;
    if (!ResolveFileID(record, path) || !Exists(ToPath(path)))
        return false;
    std::error_code error;
    const auto size = fs::file_size(ToPath(path), error);
    if (error)
        return false;
    m_committedSize += size;
    m_pendingSize = m_committedSize;
    ++m_fileCount;
    return true;
}

// Handles one record of the walk. DCM_FAILURE is not necessarily an error here: it is also
// returned once the matching record was dealt with, while records that do not match give
// DCM_SUCCESS.
DCMRESULT CDcmFileSet::OnGetRecord(CDcmDirRecord* record, void* user)
{
    // The cast is unchecked, so every walk must pass a DcmFileItem as user data, as Verify and
    // Commit do.
    auto& item = *static_cast<DcmFileItem*>(user);
    const CString type = ReadText(*record, tag::DirectoryRecordType);
    auto matches = [&](unsigned long attribute, const CString& wanted) {
        CString value;
        return record->GetValue(attribute, value) == DCM_SUCCESS && value == wanted;
    };
    // Descends one level. The counting walk enters every record, an insert or delete only the one
    // whose key equals the item's; the same item is handed down to the lower level.
    auto level = [&](unsigned long attribute, const CString& wanted) {
        if (item.Action == 0) {
            GetRecord(record, user, nullptr, nullptr);
            return DCM_SUCCESS;
        }
        if (!matches(attribute, wanted))
            return DCM_SUCCESS;
        GetRecord(record, user, nullptr, nullptr);
        return DCM_FAILURE;
    };
    if (type == L"PATIENT")
        return level(tag::PatientID, item.PatientID);
    if (type == L"STUDY")
        return level(tag::StudyInstanceUID, item.StudyInstanceUID);
    if (type == L"SERIES")
        return level(tag::SeriesInstanceUID, item.SeriesInstanceUID);
    if (type != L"IMAGE" && type != L"ENCAP DOC")
        return DCM_SUCCESS;

    if (item.Action == 0) {
        CountFile(*record);
        return DCM_SUCCESS;
    }
    // A record may lack the SOP Instance UID itself, so the referenced UID is used instead. An
    // empty UID never matches, otherwise an item without one would hit the first record that lacks
    // it too.
    CString instance;
    if (record->GetValue(tag::SOPInstanceUID, instance) != DCM_SUCCESS)
        record->GetValue(tag::ReferencedSOPInstanceUIDInFile, instance);
    if (instance.IsEmpty() || instance != item.SOPInstanceUID)
        return DCM_SUCCESS;
    // Set for any match, even if the step below fails, so that Commit does not try to place the
    // item as well.
    if (m_commit != nullptr)
        m_commit->handled = true;
    // The instance is already listed: nothing is copied, and the size that InsertFile added to the
    // pending total is taken off again.
    if (item.Action == 1) {
        m_pendingSize -= static_cast<std::uint32_t>(item.FileSize);
        return DCM_FAILURE;
    }
    if (item.Action == 2) {
        CString path;
        // The path has to be worked out before DeleteRecord, because it comes from the record that
        // is about to go.
        if (!ResolveFileID(*record, path)) {
            if (m_commit != nullptr)
                m_commit->failed = true;  // a file id leading out of the set: touch nothing
            return DCM_FAILURE;
        }
        if (DeleteRecord(record) != DCM_SUCCESS) {
            if (m_commit != nullptr)
                m_commit->failed = true;
            return DCM_FAILURE;
        }
        // The file is only noted here. Were it removed now, a failed commit would leave the old
        // DICOMDIR pointing to a missing file.
        if (m_commit != nullptr)
            m_commit->filesToDelete.push_back(ToPath(path));
        m_committedSize -= static_cast<std::uint32_t>(item.FileSize);
        m_pendingSize = m_committedSize;
        --m_fileCount;
    }
    return DCM_FAILURE;
}

// Places a new file at the position the walk hands over. Counting walks and deletes do nothing
// here, so a delete without a matching record changes nothing.
DCMRESULT CDcmFileSet::OnGetRecordEnd(CDcmDirRecord* record, int flag, void* user)
{
    auto& item = *static_cast<DcmFileItem*>(user);
    if (item.Action != 1)
        return DCM_SUCCESS;
    if (m_commit != nullptr)
        m_commit->handled = true;
    return PlaceFile(record, flag, item);
}

// Brings the source into IMAGE/patient/date/name below the set. The three names come back
// separately because PlaceFile stores them as components of the file ID. It needs a running
// commit, since it records in m_commit what it creates.
bool CDcmFileSet::CopyIntoSet(DcmFileItem& item, CString& patient, CString& date, CString& name,
                              CString& target)
{
    patient = morrin::PatientFolderName(item.PatientID);
    date = morrin::DateFolderName(item.StudyDate, std::time(nullptr));
    const fs::path folder = ToPath(m_folder);
    std::error_code error;
    fs::path directory = folder;
    // Folders are made one at a time so that each new one is noted; Undo must not touch those that
    // were there before.
    for (const CString& part : {CString(L"IMAGE"), patient, date}) {
        directory /= ToPath(part);
        if (!Exists(directory)) {
            if (!fs::create_directory(directory, error) || error)
                return false;
            m_commit->createdFolders.push_back(directory);
        }
    }
    if (!morrin::ResolvesInside(m_folder, FromPath(directory)))
        return false;  // IMAGE or a folder below it is a link out of the set
    fs::path path;
    // Takes the first free name from I0000001 on; the letter and seven digits fill the eight
    // characters DICOM allows for a component. Files deleted in this commit are still on disk, so
    // their names are not reused yet. Clearing the path after each taken name leaves it empty when
    // all are used up.
    for (int number = 1; number <= 9999999; ++number) {
        name.Format(L"I%07d", number);
        path = directory / ToPath(name);
        if (!Exists(path))
            break;
        path.clear();
    }
    if (path.empty())
        return false;
    target = FromPath(path);

    if (item.SourceKind == 2) {
        // A file with preamble is copied byte for byte. Without an overwrite option the copy fails
        // if the target has come into being since the search.
        if (!fs::copy_file(ToPath(item.SourcePath), path, fs::copy_options::none, error) || error) {
            fs::remove(path, error);
            return false;
        }
        m_commit->createdFiles.push_back(path);
        // The source of a move is removed only at the end of Commit, so until then a move is a
        // plain copy.
        if (item.TransferMode == 1)
            m_commit->movedSources.push_back(ToPath(item.SourcePath));
        return true;
    }

    // A data set without preamble is read again and written as a complete file, so the header
    // elements it lacks are supplied below. Values already present are kept.
    CDcmObject object;
    unsigned long errorTag = 0;
    if (object.Create() != DCM_SUCCESS ||
        object.ReadStreamFile(0x00020000, tag::StopTag, IMPLICIT_LITTLE_ENDIAN, &errorTag,
                              item.SourcePath) != DCM_SUCCESS ||
        object.ToFile(target) != DCM_SUCCESS)
        return false;
    unsigned long length = 0;
    if (object.GetValueLength(tag::FileMetaInformationVersion, 1, &length) != DCM_SUCCESS)
        object.SetValue(tag::FileMetaInformationVersion, nullptr, SupplyMetaVersion);
    if (ReadText(object, tag::MediaStorageSOPClassUID).IsEmpty())
        object.SetValue(tag::MediaStorageSOPClassUID, ReadText(object, tag::SOPClassUID));
    if (ReadText(object, tag::MediaStorageSOPInstanceUID).IsEmpty())
        object.SetValue(tag::MediaStorageSOPInstanceUID, ReadText(object, tag::SOPInstanceUID));
    // Uncompressed data, or data whose syntax cannot be determined, is written as explicit little
    // endian. Any other syntax, such as a compressed one, stays as it is.
    TRANSFER_SYNTAX syntax = IMPLICIT_LITTLE_ENDIAN;
    if (object.GetTransferSyntax(&syntax) != DCM_SUCCESS || syntax == IMPLICIT_LITTLE_ENDIAN ||
        syntax == EXPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_BIG_ENDIAN)
        object.SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN);
    if (ReadText(object, tag::SourceApplicationEntityTitle).IsEmpty())
        object.SetValue(tag::SourceApplicationEntityTitle, CString(L"Morrin"));
    // The file is noted before writing; if the write fails, the partial file is removed at once
    // and the note withdrawn.
    m_commit->createdFiles.push_back(path);
    if (object.WriteFile(*m_app, 0, nullptr, nullptr) != DCM_SUCCESS) {
        fs::remove(path, error);
        m_commit->createdFiles.pop_back();
        return false;
    }
    // The syntax may have changed above, and the directory record must name the one the stored
    // file really has.
    item.TransferSyntaxUID = ReadText(object, tag::TransferSyntaxUID);
    return true;
}

// Copies the file and adds the missing records down to its own. With flag 1 the given record is
// the parent, otherwise a neighbour on the same level. After a SERIES record, flag 1 adds only the
// image or document, while flag 0 adds a new series with that record below it. Without a record,
// or without a type, it starts at the patient.
DCMRESULT CDcmFileSet::PlaceFile(CDcmDirRecord* record, int flag, DcmFileItem& item)
{
    CString type;
    if (record != nullptr)
        record->GetValue(tag::DirectoryRecordType, type);
    const CString leaf = LeafKind(item);
    CString kind;
    if (type.IsEmpty())
        kind = L"PATIENT";
    else if (flag == 1)
        kind = type == L"PATIENT" ? CString(L"STUDY") : type == L"STUDY" ? CString(L"SERIES")
             : type == L"SERIES" ? leaf : CString();
    else
        kind = (type == L"IMAGE" || type == L"ENCAP DOC") ? leaf : type;
    if (TypeName(kind) == nullptr)
        return DCM_FAILURE;  // not a level a file can be placed at

    CString patient, date, name, target;
    if (!CopyIntoSet(item, patient, date, name, target))
        return DCM_FAILURE;  // not placed, not counted; the commit goes on

    const CString chain[] = {L"PATIENT", L"STUDY", L"SERIES", leaf};
    // Index of the topmost level to create: 0 patient, 1 study, 2 series, 3 file. For a new study
    // of a known patient first is 1, and study, series and file records follow.
    int first = 0;
    while (chain[first] != kind && first < 3)
        ++first;
    // The first record of an empty directory goes into the root level, which the walk could
    // not hand over: the toolkit numbers the root entity 1.
    CDcmDirRecord rootLevel;
    if (record == nullptr) {
        rootLevel.SetId(0, kRootEntity, m_nNLS);
        record = &rootLevel;
    }
    // Every new record is kept until the end because the next level is added below it.
    CDcmDirRecord records[4];
    bool ok = true;
    for (int level = first; level < 4 && ok; ++level) {
        const CString typeName = TypeName(chain[level]);
        CDcmDirRecord& created = records[level];
        // Only the first new record is tied to the one from the walk, as its neighbour or its
        // child; each further one hangs below the record just made.
        if (level == first)
            ok = (kind == L"PATIENT" || flag == 0 ? AddNextRecord(record, typeName, &created)
                                                  : AddSubRecord(record, typeName, &created)) == DCM_SUCCESS;
        else
            ok = AddSubRecord(&records[level - 1], typeName, &created) == DCM_SUCCESS;
        if (!ok)
            break;
        // Set before any text is stored, so that names and descriptions are handled with the code
        // of the source file. Each record also gets its own character set.
        created.SetAutoNLS(item.NLSCode);
        created.SetValue(tag::DirectoryRecordType, chain[level]);
        // 0xFFFF marks the record as in use.
        created.SetValue(tag::RecordInUseFlag, 0xFFFF);
        if (!item.CharacterSet1.IsEmpty()) {
            created.SetValue(tag::SpecificCharacterSet, item.CharacterSet1, 0);
            if (!item.CharacterSet2.IsEmpty())
                created.SetNextValue(tag::SpecificCharacterSet, item.CharacterSet2, 0);
        }
        // Each level must receive the key OnGetRecord compares: patient ID, study UID, series UID
        // or instance UID. Without it the next insert would not find the record and would add a
        // second one.
        switch (level) {
        case 0:
            created.SetValue(tag::PatientID, item.PatientID);
            created.SetValue(tag::PatientName, item.PatientName);
            created.SetValue(tag::PatientSex, item.PatientSex);
            created.SetValue(tag::PatientBirthDate, item.PatientBirthDate);
            break;
        case 1:
            created.SetValue(tag::StudyInstanceUID, item.StudyInstanceUID);
            created.SetValue(tag::StudyID, item.StudyID);
            created.SetValue(tag::StudyDate, item.StudyDate);
            created.SetValue(tag::StudyTime, item.StudyTime);
            created.SetValue(tag::StudyDescription, item.StudyDescription);
            created.SetValue(tag::AccessionNumber, item.AccessionNumber);
            break;
        case 2:
            created.SetValue(tag::SeriesInstanceUID, item.SeriesInstanceUID);
            created.SetValue(tag::SeriesNumber, item.SeriesNumber);
            created.SetValue(tag::SeriesDate, item.SeriesDate);
            created.SetValue(tag::SeriesTime, item.SeriesTime);
            created.SetValue(tag::SeriesDescription, item.SeriesDescription);
            created.SetValue(tag::Modality, item.Modality);
            break;
        default:
            created.SetValue(tag::SOPInstanceUID, item.SOPInstanceUID);
            created.SetValue(tag::InstanceNumber, item.InstanceNumber);
            created.SetValue(tag::ContentDate, item.ContentDate);
            created.SetValue(tag::ContentTime, item.ContentTime);
            // The order IMAGE, patient, date, name has to agree with the folders made in
            // CopyIntoSet, since ResolveFileID rebuilds the path from these values.
            created.SetValue(tag::ReferencedFileID, CString(L"IMAGE"));
            created.SetNextValue(tag::ReferencedFileID, patient);
            created.SetNextValue(tag::ReferencedFileID, date);
            created.SetNextValue(tag::ReferencedFileID, name);
            created.SetValue(tag::ReferencedSOPClassUIDInFile, item.SOPClassUID);
            created.SetValue(tag::ReferencedSOPInstanceUIDInFile, item.SOPInstanceUID);
            created.SetValue(tag::ReferencedTransferSyntaxUIDInFile, item.TransferSyntaxUID);
            if (chain[level] == L"ENCAP DOC") {
                created.SetValue(tag::MIMETypeOfEncapsulatedDocument, item.MIMEType);
                // Required (type 2) in the record; the item does not carry them.
                created.SetNullValue(tag::DocumentTitle);
                created.SetNullValue(tag::ConceptNameCodeSequence);
            }
            break;
        }
    }
    if (!ok) {
        m_commit->failed = true;  // a directory half built is undone with the whole commit
        return DCM_FAILURE;
    }
    // Counted only when the whole chain of records stands. The pending size stays, because
    // InsertFile has already added this file.
    m_committedSize += static_cast<std::uint32_t>(item.FileSize);
    ++m_fileCount;
    return DCM_SUCCESS;
}

// Writes the directory under a temporary name beside the old one and then renames it, so a failed
// write leaves the old DICOMDIR untouched.
bool CDcmFileSet::WriteDirectory(CString& written)
{
    const CString final = DirectoryPath();
    written = final + L".new";
    std::error_code error;
    // Removes what an interrupted earlier run may have left under this name.
    fs::remove(ToPath(written), error);
    bool ok = RenameFile(written) == DCM_SUCCESS && WriteFile(*m_app, 0, nullptr, nullptr) == DCM_SUCCESS;
    // The object gets its proper name back whether or not the write worked; otherwise later calls
    // would go on using the temporary one.
    RenameFile(final);
    if (ok) {
        fs::rename(ToPath(written), ToPath(final), error);
        ok = !error;
    }
    if (!ok)
        fs::remove(ToPath(written), error);
    return ok;
}

// Takes back a failed commit. Files go before folders, and both in reverse order, since a folder
// can be removed only when empty: date, then patient, then IMAGE. Reading the directory again
// drops the records changed in memory.
void CDcmFileSet::Undo()
{
    std::error_code error;
    for (auto it = m_commit->createdFiles.rbegin(); it != m_commit->createdFiles.rend(); ++it)
        fs::remove(*it, error);
    for (auto it = m_commit->createdFolders.rbegin(); it != m_commit->createdFolders.rend(); ++it)
        fs::remove(*it, error);  // only removes folders left empty
    ReadDirectory();
}

// Applies the queue in order and then writes the directory once. On failure files, records and
// totals go back and the queue is kept, so the caller can try again or call Rollback. A single
// file that cannot be copied does not fail the commit.
DCMRESULT CDcmFileSet::Commit(void* user, FILESET_COMMIT_PROC proc)
{
    // With nothing queued no directory is written, not even for changed header values.
    if (m_queue.empty())
        return DCM_SUCCESS;
    if (m_unreadable || m_app == nullptr)
        return DCM_FAILURE;
    CString uid;
    if (!MakeFileSetUID(uid))
        return DCM_FAILURE;

    // The walks alter the totals item by item, so the old values are saved for the failure path.
    const std::uint64_t committedBefore = m_committedSize;
    const std::uint64_t pendingBefore = m_pendingSize;
    const std::uint32_t countBefore = m_fileCount;
    CommitState state;
    m_commit = &state;

    // A callback passed by the caller takes the place of the virtual OnCommit; just one of the two
    // is asked.
    auto notify = [&](DcmFileItem& item, FSACT action) {
        return (proc != nullptr ? proc(&item, action, user) : OnCommit(&item, action, user)) == DCM_SUCCESS;
    };
    // The checks stop at the first failure, and the item loop is then skipped altogether. The UID
    // is newly generated for each commit.
    state.failed = SetValue(tag::FileMetaInformationVersion, nullptr, SupplyMetaVersion) != DCM_SUCCESS ||
                   SetValue(tag::MediaStorageSOPClassUID, CString(kMediaStorageDirectory)) != DCM_SUCCESS ||
                   SetValue(tag::MediaStorageSOPInstanceUID, uid) != DCM_SUCCESS ||
                   SetValue(tag::TransferSyntaxUID, CString(kExplicitLittleEndian)) != DCM_SUCCESS;
    // What a DICOMDIR must hold besides its records: a File-set ID (empty unless the caller
    // set one) and the consistency flag, 0 for a set without known inconsistencies.
    int count = 0;
    if (GetValueCount(tag::FileSetID, &count) != DCM_SUCCESS)
        SetNullValue(tag::FileSetID);
    SetValue(tag::FileSetConsistencyFlag, 0);
    for (size_t i = 0; i < m_queue.size() && !state.failed; ++i) {
        DcmFileItem& item = m_queue[i];
        if (!notify(item, FSACT_BEGIN)) {
            state.failed = true;
            break;
        }
        state.handled = false;
        // A null record starts the walk at the top level.
        GetRecord(nullptr, &item, nullptr, nullptr);
        if (item.Action == 1 && !state.handled && !state.failed) {
            // With no root record there is nothing for the callbacks to act on, so the file is
            // placed directly. If roots exist, the walk has already had its chance.
            int roots = 0;
            if (GetRootCount(&roots) != DCM_SUCCESS || roots == 0)
                PlaceFile(nullptr, 0, item);  // the first record of an empty directory
        }
        // FSACT_END is reported only if the item did not fail the commit; a refusal at this point
        // still undoes all items, including earlier ones.
        if (state.failed || !notify(item, FSACT_END))
            state.failed = true;
    }
    CString written;
    if (!state.failed && !WriteDirectory(written))
        state.failed = true;

    // Undo needs the lists in state, so m_commit is cleared only after it.
    if (state.failed) {
        Undo();
        m_committedSize = committedBefore;
        m_pendingSize = pendingBefore;
        m_fileCount = countBefore;
        m_commit = nullptr;
        return DCM_FAILURE;
    }
    // The new DICOMDIR is on disk from here on, and there is no way back. A file that cannot be
    // removed stays behind, and the commit still counts as successful.
    std::error_code error;
    for (const fs::path& path : state.filesToDelete)
        fs::remove(path, error);
    for (const fs::path& path : state.movedSources)
        fs::remove(path, error);
    m_queue.clear();
    m_commit = nullptr;
    return DCM_SUCCESS;
}

// Changes the value in memory only; it reaches the disk with the next Commit that has something
// queued.
void CDcmFileSet::SetSourceAETitle(const CString& title)
{
    SetValue(tag::SourceApplicationEntityTitle, title);
}

CString CDcmFileSet::GetSourceAETitle()
{
    return ReadText(*this, tag::SourceApplicationEntityTitle);
}

// Commit leaves a value set here alone and adds an empty File-set ID only when there is none.
void CDcmFileSet::SetFileSetId(const CString& id)
{
    SetValue(tag::FileSetID, id);
}

CString CDcmFileSet::GetFileSetId()
{
    return ReadText(*this, tag::FileSetID);
}

// Changes with every commit that gets as far as storing its new UID, so it does not identify the
// set permanently.
CString CDcmFileSet::GetFileSetUID()
{
    return ReadText(*this, tag::MediaStorageSOPInstanceUID);
}

// Sizes are in bytes. With 100 committed and an insert of 30 queued, the results are 130 for all,
// 100 committed and 30 pending. An unknown selector gives the largest 64-bit value, which cannot
// be mistaken for a real size.
std::uint64_t CDcmFileSet::GetFileSetSize(FSSIZT which) const
{
    switch (which) {
    case FSSIZT_ALL: return m_pendingSize;
    case FSSIZT_COMMITTED: return m_committedSize;
    case FSSIZT_PENDING: return m_pendingSize - m_committedSize;
    default: return ~std::uint64_t{0};
    }
}

// Pending is the length of the queue, so inserts and deletes count alike; the committed number
// changes only when records are counted, added or removed.
std::uint64_t CDcmFileSet::GetFileCount(FSSIZT which) const
{
    switch (which) {
    case FSSIZT_ALL: return m_fileCount + static_cast<std::uint64_t>(m_queue.size());
    case FSSIZT_COMMITTED: return m_fileCount;
    case FSSIZT_PENDING: return m_queue.size();
    default: return ~std::uint64_t{0};
    }
}
