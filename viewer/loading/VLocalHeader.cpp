/*
 * The special members are defaulted here because unique_ptr needs the complete CDcmObject to
 * delete it.
 */
#include "viewer/loading/VLocalHeader.h"

#include "Ambrel/DcmObject.h"

CVLocalHeader::CVLocalHeader() = default;
CVLocalHeader::~CVLocalHeader() = default;
CVLocalHeader::CVLocalHeader(CVLocalHeader&&) noexcept = default;
CVLocalHeader& CVLocalHeader::operator=(CVLocalHeader&&) noexcept = default;
