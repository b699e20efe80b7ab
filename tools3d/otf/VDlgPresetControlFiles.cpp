// The gallery's preset files: the pack of built-in presets, loading a category folder,
// capturing, saving, applying, deleting, renaming and importing presets.
#include "otf/VDlgPresetControl.h"

#include "api/framework/VMultiParam.h"
#include "api/render2d/CaptureKindIds.h"
#include "otf/OTFPresetFile.h"
#include "otf/OTFPresetPack.h"
#include "otf/OTFSorvithImport.h"

#include "Gorvane/GorvaneEntry.h"
#include "Ylvane/HostObjectIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VDataUnit.h"
#include "api/framework/OTFParamIds.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace presetfiles {

namespace fs = std::filesystem;

// Serves both as the attribute id inside a preset and as the parameter id on the volume object, so
// the function's bytes pass between them unchanged.
constexpr unsigned int kBinaryInfo = 10220;

std::uint64_t SetId(unsigned int id, int index = 0)
{
    return CVParamIDGen::GenID(CString(), 0, id, index);
}

// The query's result is not looked at: a missing info object or a query that writes nothing leaves
// the text empty, which PresetRoot and PackPath take as no folder.
CString SystemText(UINT key)
{
    auto* info = static_cast<IXSystemInfo*>(GetGlobalObjectUI2(hostobject::kGlobalSystemInfo));
    CString text;
    if (info != nullptr)
        info->GetInfo(key, &text, nullptr);
    return text;
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

// A file of our own temporary folder for one picture on its way into or out of a preset file;
// never a name the user's folders hold.
class ScratchPicture {
public:
    // Chooses a name without creating the file. The process id separates running programs and the
    // counter separates pictures within one, as in pelidor_preset_4711_0.bmp. Without a temporary
    // folder from the host, the system's own is used.
    explicit ScratchPicture(const char* extension)
    {
        static std::atomic<int> counter{0};
        const CString temp = SystemText(corbant::kSystemInfoTempFolder);
        std::error_code error;
        const fs::path folder = temp.IsEmpty() ? fs::temp_directory_path(error) : fs::path(otfpresetfile::ToPath(temp));
        m_path =
            folder / ("pelidor_preset_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + extension);
    }
    ~ScratchPicture()
    {
        // The error_code form does not throw when the file was never written or cannot be removed,
        // which matters in a destructor.
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    // A copy would remove the same file a second time, possibly while the other object still needs
    // it.
    ScratchPicture(const ScratchPicture&) = delete;
    ScratchPicture& operator=(const ScratchPicture&) = delete;
    CString Path() const { return CString(m_path.wstring().c_str()); }
    bool Write(const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a full disk shows up as a failure as well
        // as a file that did not open.
        out.close();
        return !out.fail();
    }
    std::vector<unsigned char> Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    fs::path m_path;
};

// The picture block of a preset file as a bitmap.
bool Decode(const std::vector<unsigned char>& picture, CVDib& out)
{
    // The bytes themselves decide between bitmap and JPEG, and with that both the file extension
    // and the decoder.
    const bool bitmap = otfpresetfile::IsBitmap(picture);
    const ScratchPicture file(bitmap ? ".bmp" : ".jpg");
    return file.Write(picture) && out.Read(file.Path(), bitmap ? corbant::kDibBmpAs32 : corbant::kDibJpegAs32) != 0;
}

// A bitmap as the JPEG bytes a preset file keeps; empty when it cannot be encoded.
std::vector<unsigned char> EncodeJpeg(CVDib& picture)
{
    const ScratchPicture file(".img");
    // An empty result is how a failed encoding reaches SavePreset, which refuses to save without a
    // picture.
    if (picture.WriteJPG(file.Path()) == 0)
        return {};
    return file.Read();
}

} // namespace presetfiles

// The name is appended without a separator, so the host's folder text has to end with one:
// "/data/" gives "/data/Preset_OTF".
CString CVDlgPresetControl::PresetRoot()
{
    const CString common = presetfiles::SystemText(corbant::kSystemInfoCommonFolder);
    return common.IsEmpty() ? CString() : common + L"Preset_OTF";
}

CString CVDlgPresetControl::PackPath()
{
    const CString program = presetfiles::SystemText(corbant::kSystemInfoProgramFolder);
    return program.IsEmpty() ? CString() : program + L"PRESET_OTF.dat";
}

int CVDlgPresetControl::UnpackPreset()
{
    const CString root = PresetRoot();
    const CString pack = PackPath();
    if (root.IsEmpty() || pack.IsEmpty())
        return 0;
    std::error_code ignored;
    std::filesystem::create_directories(otfpresetfile::ToPath(root), ignored);
    CString report = pack;
    report.Replace(L".dat", L".csv");
    return otfpresetpack::Unpack(otfpresetfile::ToPath(pack), otfpresetfile::ToPath(report),
                                 otfpresetfile::ToPath(root))
               ? 1
               : 0;
}

int CVDlgPresetControl::PackPreset(const CString& folder)
{
    const CString root = PresetRoot();
    if (root.IsEmpty())
        return 0;
    return otfpresetpack::Pack(otfpresetfile::ToPath(root), otfpresetfile::ToPath(folder)) ? 1 : 0;
}

// Gives loaded and imported presets the same attribute that a capture from the view gets: the
// bytes as the value and their count as 4 bytes of additional info.
std::unique_ptr<CVViewingPreset> CVDlgPresetControl::CreateViewingPreset(const unsigned char* bytes, int count,
                                                                         const CString& /*text*/)
{
    auto preset = std::make_unique<CVViewingPreset>();
    _PARAMATTRIBUTE attribute;
    attribute.nID = presetfiles::kBinaryInfo;
    attribute.SetValue(bytes, count);
    attribute.SetAdditionalInfo(reinterpret_cast<const unsigned char*>(&count), 4);
    preset->AddAttribute(&attribute);
    return preset;
}

// Returns a copy of the first matching attribute's bytes, so the result stays valid after the
// preset has been moved or destroyed.
std::vector<unsigned char> CVDlgPresetControl::InfoOf(const CVViewingPreset& preset)
{
    for (int i = 0; i < preset.GetAttributeCount(); ++i) {
        _PARAMATTRIBUTE* attribute = nullptr;
        if (preset.GetAttribute(&attribute, i) >= 0 && attribute != nullptr &&
            attribute->nID == presetfiles::kBinaryInfo && attribute->pValue != nullptr)
            return std::vector<unsigned char>(attribute->pValue.get(),
                                              attribute->pValue.get() + attribute->nValueLength);
    }
    return {};
}

void CVDlgPresetControl::LoadPresetFile(const CString& folder, OTFPresetList* list)
{
    if (list == nullptr)
        return;
    // A missing folder sets the error and leaves the loop without files. The extension test is
    // case-sensitive, so "A.PST" is passed over.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(otfpresetfile::ToPath(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".pst")
            files.push_back(it->path());
    // Directory order is unspecified; sorting by path gives the gallery the same order at each
    // loading. Presets saved later go to the end of the list and take their sorted place at the
    // next load.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        otfpresetfile::Contents contents;
        if (!otfpresetfile::Read(file.string(), contents))
            continue;
        auto preset = CreateViewingPreset(contents.info.data(), static_cast<int>(contents.info.size()), CString());
        preset->SetPresetPath(CString(file.wstring().c_str()));
        preset->SetPresetName(otfpresetfile::PresetNameOf(CString(file.filename().wstring().c_str())));
        CVDib picture;
        // A picture that cannot be decoded does not cost the preset: it is listed without an image
        // and can still be applied.
        if (presetfiles::Decode(contents.picture, picture))
            preset->SetImage(&picture);
        list->push_back(std::move(preset));
    }
}

// Expects the categories to be in the tree already and to be loaded once, because LoadPresetFile
// appends to the lists without clearing them. Just the top-level items are walked, each one's text
// being its folder name. The final selection gives GetCurrentList a list to return.
void CVDlgPresetControl::LoadCategories()
{
    const CString root = PresetRoot();
    if (root.IsEmpty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(otfpresetfile::ToPath(root), ignored);
    for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item))
        std::filesystem::create_directories(otfpresetfile::ToPath(root + L"/" + m_tree.GetItemText(item)), ignored);
    for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item))
        LoadPresetFile(root + L"/" + m_tree.GetItemText(item), m_tree.ListOf(item));
    m_tree.SelectItem(m_tree.GetRootItem());
}

// Follows the view to its data unit and on to the volume. A missing link, or data of another kind
// that fails the cast, gives null, which callers treat as nothing to capture or apply.
IVParameter* CVDlgPresetControl::VolumeObject() const
{
    IVRelationManager* relations = presetfiles::Relations();
    auto* unit =
        relations != nullptr && m_view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0)) : nullptr;
    return unit != nullptr ? unit->GetVolumeObject() : nullptr;
}

std::unique_ptr<CVViewingPreset> CVDlgPresetControl::CreateViewingPreset()
{
    IVParameter* object = VolumeObject();
    if (object == nullptr)
        return nullptr;
    auto preset = std::make_unique<CVViewingPreset>(m_view != nullptr ? m_view->GetStateName() : CString());
    // The volume keeps a function block per kind, and this index names the active one; it stays 0
    // if the query writes nothing.
    int current = 0;
    object->GetParam(presetfiles::SetId(corbant::kOTFSetKind), &current, nullptr);
    unsigned char* block = nullptr;
    int length = 0;
    object->GetParam(presetfiles::SetId(presetfiles::kBinaryInfo, current), &block, &length);
    if (block != nullptr && length > 0) {
        _PARAMATTRIBUTE attribute;
        attribute.nID = presetfiles::kBinaryInfo;
        attribute.SetValue(block, length);
        attribute.SetAdditionalInfo(reinterpret_cast<const unsigned char*>(&length), 4);
        preset->AddAttribute(&attribute);
    }
    // The block was handed over as an array that this method has to free; deleting null is
    // harmless when none came. The preset is then returned without the attribute, and SavePreset
    // refuses it.
    delete[] block;
    // The view's picture as it is shown.
    CVDib shot;
    if (m_view != nullptr && m_view->GetCaptureImage(corbant::kCaptureAsShown, &shot) != 0)
        preset->SetImage(&shot);
    return preset;
}

bool CVDlgPresetControl::SavePreset(std::unique_ptr<CVViewingPreset> preset, const CString& name,
                                    const std::vector<unsigned char>& picture, int refresh)
{
    // Everything is checked before the disk is touched, and the list takes the preset after the
    // file has been written, so a refusal or failed write changes neither list nor gallery.
    // Duplicate names are not checked here: OnAddPreset and ImportPresets do that beforehand.
    OTFPresetList* list = GetCurrentList();
    const CString root = PresetRoot();
    const std::vector<unsigned char> info = preset != nullptr ? InfoOf(*preset) : std::vector<unsigned char>();
    if (list == nullptr || root.IsEmpty() || info.empty() || picture.empty() || !otfpresetfile::IsAcceptableName(name))
        return false;
    // The selected path has to begin with a separator to reach the folder LoadCategories reads:
    // with "/Chest" and the name "Lung", the file becomes "/Chest/Lung.pst" below the root.
    const CString folder = root + m_tree.GetSelectedPath();
    std::error_code ignored;
    std::filesystem::create_directories(otfpresetfile::ToPath(folder), ignored);
    const CString path = folder + L"/" + name + L".pst";
    // A failed write leaves no file behind.
    if (!otfpresetfile::Write(otfpresetfile::ToPath(path), {info, picture}))
        return false;
    preset->SetPresetName(name);
    preset->SetPresetPath(path);
    list->push_back(std::move(preset));
    if (refresh != 0)
        RebuildGallery();
    return true;
}

int CVDlgPresetControl::AddOTFPreset(const CString& name)
{
    if (GetCurrentList() == nullptr)
        return 0;
    std::unique_ptr<CVViewingPreset> preset = CreateViewingPreset();
    // Without a captured picture there is nothing to encode, so the preset is given up before any
    // file is written.
    if (preset == nullptr || preset->GetImage() == nullptr)
        return 0;
    const std::vector<unsigned char> picture = presetfiles::EncodeJpeg(*preset->GetImage());
    return SavePreset(std::move(preset), name, picture, 1) ? 1 : 0;
}

int CVDlgPresetControl::AddOTFPresetofSorvith(const CVPresetInfoOfSorvith& record, const CString& name,
                                              const std::vector<unsigned char>& bitmap, int refresh)
{
    if (GetCurrentList() == nullptr)
        return 0;
    const std::vector<unsigned char> info = record.GetBinaryInfo();
    auto preset = CreateViewingPreset(info.data(), static_cast<int>(info.size()), CString());
    CVDib picture;
    if (!presetfiles::Decode(bitmap, picture))
        return 0;
    preset->SetImage(&picture);
    // The picture is encoded anew whatever its source format, so imported presets are stored as
    // JPEG like captured ones.
    const std::vector<unsigned char> jpeg = presetfiles::EncodeJpeg(picture);
    return SavePreset(std::move(preset), name, jpeg, refresh) ? 1 : 0;
}

int CVDlgPresetControl::ImportPresets(const CString& path)
{
    if (GetCurrentList() == nullptr || PresetRoot().IsEmpty())
        return 0;
    int added = 0;
    for (const otfsorvith::Entry& entry : otfsorvith::ReadSaveFile(otfpresetfile::ToPath(path))) {
        CString name = entry.name;
        // Lengthens the name until it is free: with "Lung" and "Lung_1" present, "Lung" becomes
        // "Lung_1_1". Saved entries join the list at once, so equal names within one import file
        // are kept apart too.
        while (IsPresetName(name) != 0)
            name += L"_1";
        added += AddOTFPresetofSorvith(entry.record, name, entry.bitmap, 0);
    }
    // The entries are added with refresh 0, so the gallery is rebuilt once for the whole import.
    // An entry that fails adds 0 and does not stop the others.
    if (added > 0)
        RebuildGallery();
    return added;
}

int CVDlgPresetControl::ApplyViewingPreset(const CVViewingPreset& preset)
{
    IVParameter* object = VolumeObject();
    if (object == nullptr)
        return 0;
    IVParameter* rendering = nullptr;
    IVRelationManager* relations = presetfiles::Relations();
    IVParameter* viewParam = relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
    if (viewParam != nullptr) {
        int first = 0;
        // Fetches the view's first child parameter set, which receives the attributes other than
        // the function block. If there is none, those attributes are skipped and the function is
        // still applied.
        viewParam->GetParam(presetfiles::SetId(CVMultiParam::kGetChild), &rendering, &first);
    }
    for (int i = 0; i < preset.GetAttributeCount(); ++i) {
        _PARAMATTRIBUTE* attribute = nullptr;
        if (preset.GetAttribute(&attribute, i) < 0 || attribute == nullptr)
            continue;
        if (attribute->nID == presetfiles::kBinaryInfo) {
            int current = 0;
            // The block goes to the kind active on this volume now, whichever was active at the
            // capture. The notification follows the bytes, so whoever reacts to it finds the new
            // function in place.
            object->GetParam(presetfiles::SetId(corbant::kOTFSetKind), &current, nullptr);
            int length = attribute->nValueLength;
            object->SetParam(presetfiles::SetId(presetfiles::kBinaryInfo, current), attribute->pValue.get(), &length);
            int none = 0;
            object->SetParam(presetfiles::SetId(corbant::kOTFSetNotify), &none, nullptr);
        } else if (rendering != nullptr) {
            rendering->SetParam(presetfiles::SetId(attribute->nID), attribute->pValue.get(),
                                attribute->pAdditionalInfo.get());
        }
    }
    return 2;
}

// Compares without regard to case and within the selected category, so "lung" is taken when "Lung"
// exists there, while another category may use it.
int CVDlgPresetControl::IsPresetName(const CString& name) const
{
    if (OTFPresetList* list = GetCurrentList())
        for (const auto& preset : *list)
            if (preset->GetPresetName().CompareNoCase(name) == 0)
                return 1;
    return 0;
}

void CVDlgPresetControl::DeletePreset(int index)
{
    OTFPresetList* list = GetCurrentList();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    // The file goes first: if it cannot be removed, the preset stays in list and gallery. A file
    // that is already gone is no error, and the entry is dropped.
    std::error_code error;
    std::filesystem::remove(otfpresetfile::ToPath((*list)[static_cast<size_t>(index)]->GetPresetPath()), error);
    if (error)
        return;
    list->erase(list->begin() + index);
    // Later pictures move down by one while the remaining items keep their image numbers: after
    // deleting 0 of three, the items still ask for 1 and 2. The caller has to run RebuildGallery,
    // as OnDeleteSelection does.
    if (m_thumbnails.GetSafeHandle() != nullptr)
        m_thumbnails.Remove(index);
    if (m_list.GetSafeHwnd() != nullptr && m_list.DeleteItem(index))
        m_items = m_list.GetItemCount();
}

bool CVDlgPresetControl::RenamePreset(int index, const CString& name)
{
    OTFPresetList* list = GetCurrentList();
    const CString root = PresetRoot();
    if (list == nullptr || root.IsEmpty() || index < 0 || index >= static_cast<int>(list->size()) ||
        !otfpresetfile::IsAcceptableName(name) || IsPresetName(name) != 0)
        return false;
    CVViewingPreset& preset = *(*list)[static_cast<size_t>(index)];
    const CString path = root + m_tree.GetSelectedPath() + L"/" + name + L".pst";
    // Name and path in memory change after the file has been renamed, so a failure leaves the
    // preset pointing at its existing file.
    std::error_code error;
    std::filesystem::rename(otfpresetfile::ToPath(preset.GetPresetPath()), otfpresetfile::ToPath(path), error);
    if (error)
        return false;
    preset.SetPresetName(name);
    preset.SetPresetPath(path);
    RebuildGallery();
    return true;
}
