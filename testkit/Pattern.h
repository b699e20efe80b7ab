// A regular expression for test assertions, without <regex> (which costs seconds of compile
// per file). ECMAScript-like syntax over POSIX extended expressions: groups, alternation,
// bracket sets, repetition counts, \d and back-references \1 to \9.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testkit {

class Pattern {
public:
    explicit Pattern(const std::string& expression);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The whole text matches; groups (when given) receive the whole match and each group.
    bool Matches(const std::string& text, std::vector<std::string>* groups = nullptr) const;
    // Some part of the text matches; groups as for Matches, of the first match.
    bool Find(const std::string& text, std::vector<std::string>* groups = nullptr) const;
    // Every match, left to right, each as its groups.
    std::vector<std::vector<std::string>> FindAll(const std::string& text) const;

private:
    struct Compiled;
    bool Search(const std::string& text, std::size_t from, bool whole, std::vector<std::string>& groups,
                std::size_t& end) const;

    std::unique_ptr<Compiled> m_whole;
    std::unique_ptr<Compiled> m_anywhere;
};

} // namespace testkit
