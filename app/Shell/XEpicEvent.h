// The hand-over file for an outside hospital information system: one small XML file per
// event in the hand-over folder, the log-in event with authentication data that the
// archive's web service makes from the user's identity (asked over verified HTTPS only).
#pragma once

#include "base/CString.h"

namespace epic_event {

// "tessarin/<user>/<site>/<time>" with the site, "tessarin/<user>//<time>" without.
CString AuthenticationInput(const CString& userId, const CString& site, bool withSite, const CString& time);

// The service's answer to the input, as the text of its XML document; empty (traced) when the
// address is not https, the peer is not trusted, no answer comes in time or it is not XML.
// caFile: PEM authorities to trust; empty: the system's store.
CString RequestAuthentication(const CString& serviceAddress, const CString& input, const CString& caFile,
                              long timeoutMs = 15000);

// Writes "<EVENT>_epic_out.xml" in the folder, the values as text nodes; 0 without a folder,
// for an event name that is no plain word, or when the file cannot be written.
int WriteHandOver(const CString& folder, const CString& event, const CString& userId, const CString& accession,
                  const CString& authentication);

} // namespace epic_event
