/*
 * Runs many Python snippets in one interpreter run and cuts the printed output back into one
 * answer per snippet. Each snippet becomes a function of a generated script, which prints a
 * separator after it. The overload without a path makes a temporary script, hands over to the
 * other overload and removes the file. RunPython's status is not looked at, so a failure shows in
 * the answers' text.
 */
#include "testkit/PythonEach.h"

#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

namespace testkit {

namespace {

// Ends each body's printed answer in the run's output.
constexpr char kAnswerEnd[] = "\x1e";

std::string EachBodyScript(const std::string& preamble, const std::vector<std::string>& bodies)
{
    std::string text = "import sys, traceback\n" + preamble + "\nbodies = []\n";
    for (size_t i = 0; i < bodies.size(); ++i) {
        text += "def body_" + std::to_string(i) + "():\n";
        std::istringstream lines(bodies[i]);
        for (std::string line; std::getline(lines, line);)
            text += "    " + line + "\n";
        // The closing pass keeps the function valid when a body is empty.
        text += "    pass\nbodies.append(body_" + std::to_string(i) + ")\n";
    }
    return text + "for body in bodies:\n"
                  "    try:\n"
                  "        body()\n"
                  "    except Exception:\n"
                  "        traceback.print_exc(file=sys.stdout)\n"
                  "    print('" + std::string(kAnswerEnd) + "', flush=True)\n";
}

} // namespace

std::vector<std::string> PythonEach(const std::filesystem::path& script, const std::string& preamble,
                                    const std::vector<std::string>& bodies)
{
    // The temporary stream closes at the end of this statement, so the script is complete before
    // Python starts.
    std::ofstream(script, std::ios::binary) << EachBodyScript(preamble, bodies);
    std::string out;
    RunPython(Quote(script), &out);
    std::vector<std::string> answers;
    size_t from = 0;
    for (size_t at = out.find(kAnswerEnd); at != std::string::npos && answers.size() < bodies.size();
         at = out.find(kAnswerEnd, from)) {
        answers.push_back(out.substr(from, at - from));
        // Steps over the separator and print's line break: a separator at 2 puts the next answer
        // at 4. The min keeps substr in range when the output stops right after a separator.
        from = std::min(at + 2, out.size());
    }
    while (answers.size() < bodies.size())
        answers.push_back(out.substr(from));
    for (std::string& answer : answers) {
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
            answer.pop_back();
    }
    return answers;
}

std::vector<std::string> PythonEach(const std::string& preamble, const std::vector<std::string>& bodies)
{
    std::string name = (std::filesystem::temp_directory_path() / "pelidor-oracle-XXXXXX.py").string();
    // The 3 is the length of ".py"; the X's before it are replaced in name itself.
    const int fd = mkstemps(name.data(), 3);
    if (fd < 0)
        return std::vector<std::string>(bodies.size(), "no script file: " + name);
    close(fd);
    std::vector<std::string> answers = PythonEach(name, preamble, bodies);
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    return answers;
}

std::vector<std::string> AnswerLines(const std::string& answer)
{
    std::vector<std::string> lines;
    std::istringstream in(answer);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace testkit
