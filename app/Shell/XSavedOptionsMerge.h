// The options a user saved laid over the configuration a profile brings: the profile's
// configuration gives the defaults, and nothing the user's saved file holds is lost.
#pragma once

#include "xml/XMLDOMDocument.h"

// A new document: the profile's viewer_config with the saved one laid over it. A group held
// once on both sides (an element with element children) merges child by child; any other
// element of the saved file (a value, or a list of same-named entries) takes the place of the
// profile's elements of its name; saved attributes win over the profile's. What the saved file
// holds exactly as the baseline (the configuration its start made of its profile) is no change
// of the user's and leaves the profile's. Without a saved viewer_config the result is a copy of
// the profile's. Null when the profile's element cannot be copied.
IXMLDOMDocumentPtr MergeSavedOptions(const IXMLDOMNodePtr& profileConfig, const IXMLDOMDocumentPtr& saved,
                                     const IXMLDOMDocumentPtr& baseline = IXMLDOMDocumentPtr());

// A start's baseline: the profile's viewer_config with what the start-up changed in the
// configuration since the merge above gave asMerged. What the profile lacks counts entry by
// entry, so a start-up that writes one entry of such a group back takes in none of the others.
IXMLDOMDocumentPtr BaselineOfStart(const IXMLDOMNodePtr& profileConfig, const IXMLDOMDocumentPtr& current,
                                   const IXMLDOMDocumentPtr& asMerged);
