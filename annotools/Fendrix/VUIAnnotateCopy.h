// The common end of an annotation object's CopyThis: the made copy goes to the manager, which
// frees it as its child, and takes the source's record.
#pragma once

#include "Fendrix/VUIAnnotateManager.h"

#include <memory>

template <class Annotate>
Annotate* AdoptAnnotateCopy(CVUIAnnotateManager* manager, std::unique_ptr<Annotate> made, ANNOTATE_INFO* info)
{
    Annotate* copy = made.get();
    manager->AddComponent(made.release());
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info, 0);
    copy->StoreInOwnImage();
    return copy;
}
