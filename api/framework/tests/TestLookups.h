// Installs global- and viewer-object lookups answering from a table for one test.
#pragma once

#include "api/framework/CorbantEntry.h"

#include <map>

class ScopedLookups {
public:
    ScopedLookups()
    {
        Tables().global.clear();
        Tables().viewer.clear();
        SetGlobalObjectInterface(&Global);
        SetViewerObjectInterface(&Viewer);
    }
    ~ScopedLookups()
    {
        SetGlobalObjectInterface(nullptr);
        SetViewerObjectInterface(nullptr);
        Tables().global.clear();
        Tables().viewer.clear();
    }
    ScopedLookups(const ScopedLookups&) = delete;
    ScopedLookups& operator=(const ScopedLookups&) = delete;

    // Puts the tables back in front after something else (the viewer module's hand-over of
    // its own lookups) replaced them.
    void Reinstall()
    {
        SetGlobalObjectInterface(&Global);
        SetViewerObjectInterface(&Viewer);
    }

    // Set before threads start: the tables are read without a lock.
    void SetGlobal(int id, void* object) { Tables().global[id] = object; }
    void SetViewer(int id, void* object) { Tables().viewer[id] = object; }

private:
    struct Maps {
        std::map<int, void*> global;
        std::map<int, void*> viewer;
    };
    static Maps& Tables()
    {
        static Maps maps;
        return maps;
    }
    static void* Find(const std::map<int, void*>& map, int id)
    {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
    static void* Global(int id) { return Find(Tables().global, id); }
    static void* Viewer(int id) { return Find(Tables().viewer, id); }
};
