// Views for the monitor cine without windows: parameter sets that keep their current image,
// note every move and answer whether their current image has been shown, and a processor that
// plays over them and answers its option dialog as the test says.
#pragma once

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "viewer/viewmodel/VMonitorCineProcessor.h"

#include <memory>
#include <vector>

namespace cinefake {

class ShownImage : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        if (CVParamIDGen::FetchID(id) != 10017 || value == nullptr)
            return 0;
        *static_cast<int*>(value) = shown;
        return 2;
    }
    int shown = 1;
};

class ViewParams : public CVParameter {
public:
    explicit ViewParams(int count, int start = 0) : current(start)
    {
        for (int i = 0; i < count; ++i)
            AddComponent(new ShownImage);
    }
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        if (CVParamIDGen::FetchID(id) != 10419 || value == nullptr)
            return 0;
        *static_cast<int*>(value) = current;
        return 2;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10002 || value == nullptr || extra == nullptr ||
            *static_cast<unsigned char*>(extra) != 1)
            return 0;
        const int move = *static_cast<int*>(value);
        moves.push_back(move);
        current += move;
        return 2;
    }
    // The current image not drawn yet: the view waits.
    void SetShown(int shown)
    {
        for (int i = 0; i < GetComponentCount(); ++i)
            static_cast<ShownImage*>(GetComponent(i))->shown = shown;
    }
    int current;
    std::vector<int> moves;
};

class Processor : public CVMonitorCineProcessor {
public:
    Processor() : CVMonitorCineProcessor(0, 1.0f) {}
    ViewParams& Add(int count, int start = 0, bool marked = true)
    {
        views.push_back(std::make_unique<ViewParams>(count, start));
        this->marked.push_back(marked);
        return *views.back();
    }
    std::vector<std::unique_ptr<ViewParams>> views;
    std::vector<bool> marked;
    INT_PTR answer = IDCANCEL;
    Options edited;
    int dialogs = 0;

protected:
    std::vector<CineView> CollectCineParams(bool all) const override
    {
        std::vector<CineView> found;
        for (size_t i = 0; i < views.size(); ++i)
            if (all || marked[i])
                found.push_back(CineView{views[i].get(), nullptr});
        return found;
    }
    INT_PTR RunOptionDialog(Options& options) override
    {
        ++dialogs;
        if (answer == IDOK)
            options = edited;
        return answer;
    }
};

} // namespace cinefake
