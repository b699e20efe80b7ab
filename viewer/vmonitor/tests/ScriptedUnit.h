// A function unit that answers the value ids it is told to, records what it receives and,
// given a journal, notes its stops, hides and deletion. The test plug-in makes its units of
// this class, so the tests reach them through the same layout.
#pragma once

#include "api/render2d/VFunctionUnit.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace monitortest {

// Values travel as untyped pointers, so the id alone decides how one is read. GetValue answers
// from the script in answers, SetValue writes down what came in, and the tests read and change the
// public fields directly.
class ScriptedUnit : public CVFunctionUnit {
public:
    explicit ScriptedUnit(CString name, CVDisplay* display = nullptr) : CVFunctionUnit(display) { SetFUName(name); }
    // The name belongs to the base class, which is destroyed after this body, so Note can still
    // read it here.
    ~ScriptedUnit() override { Note("delete"); }

    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        (void)extra;
        // The id is cut to its low 32 bits, so anything a caller packs above them is ignored.
        const int key = static_cast<int>(id);
        if (key == 5503 && value != nullptr) {
            *static_cast<CString*>(value) = GetFUName();
            return 2;
        }
        if (key == 5520 && value != nullptr) {
            *static_cast<CString*>(value) = property;
            return 2;
        }
        // An id without a script returns 0, while a scripted one returns 2 even when its value is
        // 0: after answers[5511] = 0 the caller gets a real answer of 0. The target must be an
        // int.
        auto found = answers.find(key);
        if (found == answers.end() || value == nullptr)
            return 0;
        *static_cast<int*>(value) = found->second;
        return 2;
    }
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        const int key = static_cast<int>(id);
        // sets grows with each call, but received keeps the last call's values only: two calls
        // with 5512 leave two entries in sets and one pair in received.
        sets.push_back(key);
        std::vector<int>& values = received[key];
        values.clear();
        if (key == 5520) {
            // The text is copied, and a null value empties it.
            property = value != nullptr ? *static_cast<CString*>(value) : CString();
            if (extra != nullptr)
                values = {static_cast<int*>(extra)[0], static_cast<int*>(extra)[1]};
        } else if (key == 5502 && value != nullptr) {
            const RECT& r = *static_cast<RECT*>(value);
            values = {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                      static_cast<int>(r.bottom)};
        } else if (key == 5512 && value != nullptr) {
            values = {static_cast<int*>(value)[0], static_cast<int*>(value)[1]};
        } else if (value != nullptr) {
            // Any other id is taken to point at an int, and so is its extra. An id that carries
            // another type needs a branch of its own above.
            values = {*static_cast<int*>(value)};
            if (extra != nullptr)
                values.push_back(*static_cast<int*>(extra));
        }
        // This id is echoed: the number set here is what GetValue answers next. A null value
        // leaves the earlier answer in place.
        if (key == 5727 && !values.empty())
            answers[5727] = values[0];
        return 2;
    }
    int Start() override
    {
        ++starts;
        return 1;
    }
    int Stop() override
    {
        ++stops;
        Note("stop");
        return 1;
    }
    int HideFU() override
    {
        // Noted before the base class acts, so the entry stands ahead of anything that call leads
        // to.
        Note("hide");
        return CVFunctionUnit::HideFU();
    }
    // The array has two places, so a kind other than 0 or 1 must be turned away before indexing.
    void* GetSharedObject(int kind) override { return kind == 0 || kind == 1 ? shared[kind] : nullptr; }
    int PutSharedObject(void* object, int kind) override
    {
        taken.emplace_back(object, kind);
        return 1;
    }
    int LinkFU(CVFunctionUnit* unit, int) override
    {
        // The name is kept and not the unit, so the record stays readable after the linked unit is
        // deleted. A null unit is noted as an empty name.
        links.push_back(unit != nullptr ? unit->GetFUName() : CString());
        return 1;
    }

    std::map<int, int> answers;  // value id -> the int answered
    std::vector<int> sets;       // value ids received, in order
    std::map<int, std::vector<int>> received;
    CString property;
    int starts = 0;
    int stops = 0;
    std::vector<CString> links;
    void* shared[2] = {nullptr, nullptr};
    std::vector<std::pair<void*, int>> taken;
    // Borrowed, and written to by the destructor too, so the vector must outlive the unit.
    std::vector<std::string>* journal = nullptr;

private:
    // One entry is the event, a space and the unit's name, such as "stop TestAxial".
    void Note(const char* what)
    {
        if (journal == nullptr)
            return;
        CString name = GetFUName();
        std::string text(what);
        text += " ";
        for (int i = 0; i < name.GetLength(); ++i)
            text += static_cast<char>(name[i]);
        journal->push_back(text);
    }
};

} // namespace monitortest
