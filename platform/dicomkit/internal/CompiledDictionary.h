// The data dictionary from a table compiled in at build time instead of the toolkit's text
// files, which take tens of milliseconds to parse at every start. Internal to the layer.
#pragma once

class DcmDataDictionary;

namespace dicomkit {

// Adds every row of the table to a dictionary (the global one, or a test's own).
void addCompiledDictionaryRows(DcmDataDictionary& dictionary);

// Fills the toolkit's global dictionary from the table when it has not been built yet, the
// user names no dictionary of their own (DCMDICTPATH) and the files the table was made from
// are still there with the same sizes; otherwise the toolkit reads its text files as before.
// True when the table was installed. Call once, before other threads use the toolkit.
bool installCompiledDictionary();

} // namespace dicomkit
