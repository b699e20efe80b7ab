// The viewer's function-unit plug-in manager (viewer object 5003): loads the plug-in libraries
// of the program's Plugin folder, keeps the table of the units each declares, creates units
// and view-parameter windows through the libraries' entry points and releases the libraries.
// A library's code first runs when it is loaded; so a file is opened only by its full path in
// the folder, only when it lies in the folder, and only after its dynamic symbols show the
// initialisation entry point. Used on the user-interface thread only.
#pragma once

#include "api/host/IVFUManager.h"
#include "api/host/IXCommonModule.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CStringArray;
class CWnd;

// One unit of a loaded plug-in; the empty entry (id 0, no module) stands for none.
struct _FU_ENTITY {
    int id = 0;
    CString name;
    CString group;
    int startupFlag = 0;
    int secondNumber = 0;
    HMODULE module = nullptr;
};

// One image-processing unit with the occasion it runs on.
struct _IPU_ENTITY {
    CString name;
    CString function;
    CString kind;
    HMODULE module = nullptr;
};

class HALVEX_EXPORT CVFUManager : public IVFUManager {
public:
    // The viewer's manager, built with the library.
    static CVFUManager& Instance();

    CVFUManager();
    CVFUManager(const CVFUManager&) = delete;
    CVFUManager& operator=(const CVFUManager&) = delete;
    // Releases, without Close, the libraries still kept.
    ~CVFUManager() override;

    int IsFUName(CString name) override;
    CString GetFUName(int code) override;
    CString* GetStartUpFUNames(int& count) override;
    CVFunctionUnit* CreateFU(CString name, void* display) override;
    int CallIPUFunction(CString name, CString kind, void* data) override;
    int HasIPU(CString name, CString kind) override;
    int GetFUCount() override { return static_cast<int>(m_units.size()); }

    // The Plugin folder beside the program (system information key 10000).
    int LoadPlugins();
    // The function-unit libraries ("lib*.so") of the folder, then the image-processing ones
    // ("*.ipu"); 1.
    int LoadPlugins(const CString& folder);
    // Close once per library, then each library released once; 1.
    int UnloadPlugins();

    _FU_ENTITY GetFUEntity(CString name) const;
    _FU_ENTITY GetFUEntityAt(int index) const;
    // This manager keeps no additional units: always the empty entry.
    _FU_ENTITY GetAdditionalFUEntityAt(int index) const { return _FU_ENTITY(); }
    int GetAdditionalFUCount() const { return 0; }
    // A new array the caller frees with array delete.
    CString* GetFUNamesByModality(CString group, int& count) const;
    void GetFUGroupList(CStringArray& groups) const;
    int HasFUGroup(CString name) const;
    void GetStartUpIPUs(CStringArray& names, CStringArray& functions) const;
    CWnd* CreateViewParamWnd(CString name, CWnd* parent, RECT& rect, float zoom, int first, int second);

    // The lookup handed to the plug-ins (default: the viewer's objects 5001 to 5030, then the
    // program's global objects).
    void SetObjectLookup(PFN_GLOBAL_OBJECT lookup) { m_lookup = lookup; }

private:
    struct Candidate;
    std::vector<Candidate> ListCandidates(const CString& folder, LPCWSTR pattern, const char* entry) const;
    void LoadUnitLibrary(const Candidate& candidate);
    void LoadProcessingLibrary(const Candidate& candidate);

    std::vector<std::unique_ptr<_FU_ENTITY>> m_units;
    std::vector<std::unique_ptr<_IPU_ENTITY>> m_processors;
    std::vector<std::wstring> m_loadedFiles;
    int m_nextId = 2;
    PFN_GLOBAL_OBJECT m_lookup;
};
