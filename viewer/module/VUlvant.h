// The web agent (viewer object 5017); storing files on the web server waits for its own work.
#pragma once

#include "api/host/IVUlvant.h"
#include "api/framework/StandInJournal.h"

class CVUlvant : public IVUlvant {
public:
    int StoreFiles(const std::vector<CString>& files) override
    {
        NoteStandInCall("CVUlvant::StoreFiles");
        return 0;
    }
};
