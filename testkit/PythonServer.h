// One start of Python for all of a test program's oracle runs: an interpreter that imports
// numpy or pydicom costs a good part of a processor second on a loaded, sanitized run.
#pragma once

#include <string>

namespace testkit {

// As RunTool("/usr/bin/python3 " + arguments, output): the arguments (a script or -c and its
// code, words in single quotes or bare, an optional "< file" last) run in one interpreter kept
// for the program, each run's output and status its own. Any other shell syntax, a call from
// a forked child or an interpreter that has gone runs a Python of its own as before.
int RunPython(const std::string& arguments, std::string* output = nullptr);

} // namespace testkit
