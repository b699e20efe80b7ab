// Timestamps of the HL7 observation documents: YYYYMMDD[hh[mm[ss]]], optionally followed by
// a fraction of a second (".ffff") and a zone ("+hhmm" or "-hhmm").
#pragma once

#include "base/CString.h"
#include "base/OleDateTime.h"


// Valid for a real calendar date and clock time as written (the zone is not applied: the
// clock the device showed is what the report shows); invalid for a date that does not exist
// (30 February) or text that is not such a timestamp; null for empty text.
COleDateTime ParseHl7Timestamp(const CString& text);
