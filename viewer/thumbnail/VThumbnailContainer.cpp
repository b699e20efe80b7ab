#include "viewer/thumbnail/VThumbnailContainer.h"

int CVThumbnailContainer::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    (void)code;
    return 0;
}
