// Members of relations for the relation manager's tests: each records, under its name, every
// attach, detach, add-on, removal and reset made on it into one shared log.
#pragma once

#include "api/framework/VParameter.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VRenderer.h"
#include "api/study/IVData.h"

#include <string>
#include <vector>

namespace relationmembers {

using Log = std::vector<std::string>;

class Named {
public:
    Named(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    virtual ~Named() = default;
    const std::string& Name() const { return m_name; }

protected:
    void Note(const std::string& what, const std::string& other) const { m_log.push_back(m_name + " " + what + " " + other); }

private:
    std::string m_name;
    Log& m_log;
};

// The name of a member seen through one of its bases; "?" for an object of no test.
template <typename Base>
std::string NameOf(Base* member)
{
    const auto* named = dynamic_cast<const Named*>(member);
    return named != nullptr ? named->Name() : std::string(member == nullptr ? "null" : "?");
}

class ScriptedWnd : public CVWnd, public Named {
public:
    using Named::Named;
};

class ScriptedToolWnd : public CVWndFUToolBase, public Named {
public:
    using Named::Named;
};

class ScriptedView : public CVView, public Named {
public:
    using Named::Named;
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

class ScriptedEngine : public CVRenderer, public Named {
public:
    ScriptedEngine(std::string name, Log& log) : CVRenderer(0), Named(std::move(name), log) {}
    int Update(CVSubject*, std::uint64_t) override { return ++updates; }
    int updates = 0;

protected:
    int Render() override { return 0; }
};

// A parameter set, or a data object's own parameter.
class ScriptedParam : public CVParameter, public Named {
public:
    ScriptedParam(std::string name, Log& log) : CVParameter(0), Named(std::move(name), log) {}
    int Attach(IVObserver* observer) override;
    int Detach(IVObserver* observer) override;
    int AddOnParam(IVParameter* param) override;
    int RemoveAddOnParam(IVParameter* param) override;
    int Reset(int flag) override;
};

// Data that observes through its own subject and answers its own parameter (may be null).
class ScriptedData : public IVData, public CVSubject, public Named {
public:
    ScriptedData(std::string name, Log& log, CVParameter* own) : Named(std::move(name), log), m_own(own) {}
    int ProcessRelation(unsigned int type, void* member) override;
    int CleanUp() override { return 2; }
    int TransferData(const _CALLERID&, void*, unsigned int, int, int) override { return 0; }
    CString GetType() override { return CString(L"DATA_TEST"); }

private:
    CVParameter* m_own;
};

} // namespace relationmembers
