/*
 * Gives the study and series tests their scratch folders, DICOM files and fakes. The DICOM helpers
 * pass straight on to testkit. The loader and parameter fakes append each request, release or set
 * value to public lists and answer from fields the test fills beforehand. The relation fake
 * answers from its two maps and knows entry 0 only. Its first and next calls share one search
 * position, so a search has to begin with GetFirstRelationID.
 */
#include "StudyTestKit.h"

#include "api/host/ObjectIds.h"
#include "api/study/IVData.h"
#include "testkit/TestKit.h"

#include <cstring>

namespace studytest {

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

bool MakeDicom(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    return testkit::MakeDicom(file, lines);
}

std::string DcmdumpValue(const std::filesystem::path& file, const std::string& tag)
{
    return testkit::DcmdumpValue(file, tag);
}

std::vector<CString> Paths(const std::vector<std::filesystem::path>& files)
{
    std::vector<CString> paths;
    for (const auto& file : files)
        paths.emplace_back(file.wstring().c_str());
    return paths;
}

int FakeLoader::Request(int code, void* target, CString& callerText, CString& modeText, void** result, int, int,
                        int)
{
    // Recorded before the null check, so a request without a place for its result is listed too.
    requests.push_back({code, target, callerText.str(), modeText.str()});
    if (result == nullptr)
        return 0;
    if (code == corbant::kLoaderRequestFrame) {
        *result = image;
        return frameAnswer;
    }
    *result = header;
    // Without a header the caller's pointer is set to null and the answer is 0.
    return header != nullptr ? corbant::kLoaderHeaderDelivered : 0;
}

int FakeLoader::ReleaseRequest(int code, void** frames, CString* callerTexts, int count)
{
    for (int i = 0; i < count; ++i)
        releases.push_back({code, frames[i], callerTexts[i].str(), std::wstring()});
    return 1;
}

int FakeParameter::SetParam(std::uint64_t id, void* value, void* extra)
{
    Set set{id, value, {0, 0}};
    // A non-null extra must point to at least two ints; a null one is recorded as two zeros.
    if (extra != nullptr)
        std::memcpy(set.extra, extra, sizeof(set.extra));
    sets.push_back(set);
    return 1;
}

CVParameter* FakeRelations::GetParamSet(int relationID, int index)
{
    const auto it = parameters.find(relationID);
    return index == 0 && it != parameters.end() ? it->second : nullptr;
}

IVData* FakeRelations::GetData(int relationID, int index)
{
    const auto it = data.find(relationID);
    return index == 0 && it != data.end() ? it->second : nullptr;
}

int FakeRelations::SetData(int relationID, IVData* entry, int index)
{
    if (index == 0)
        data[relationID] = entry;
    return 0;
}

int FakeRelations::GetFirstRelationID(IVRelationEntity* entity)
{
    m_search = data.begin();
    return GetNextRelationID(entity);
}

int FakeRelations::GetNextRelationID(IVRelationEntity* entity)
{
    for (; m_search != data.end(); ++m_search) {
        if (m_search->second == entity)
            return (m_search++)->first;
    }
    return -1;
}

} // namespace studytest
