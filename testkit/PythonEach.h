// One start of Python for many oracle cases: each start that imports numpy or PIL costs a
// good part of a processor second on a loaded, sanitized run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// Writes the bodies, each as a function after the preamble, into one script there (with no
// path, a file of its own in the temporary folder, removed after) and runs it once; one answer per body, in order: what it printed without its last line breaks, or its
// traceback when it raised (the others still answer). A script that does not start at all (a
// syntax error, a module missing) gives its output as every answer.
std::vector<std::string> PythonEach(const std::filesystem::path& script, const std::string& preamble,
                                    const std::vector<std::string>& bodies);
std::vector<std::string> PythonEach(const std::string& preamble, const std::vector<std::string>& bodies);

// An answer's printed lines.
std::vector<std::string> AnswerLines(const std::string& answer);

} // namespace testkit
