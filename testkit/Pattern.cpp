/*
 * Runs ECMAScript-style expressions on the POSIX regex functions by rewriting them first. The
 * constructor compiles each expression twice, once anchored at both ends for Matches and once free
 * for Find and FindAll. All three go through Search, which makes the regexec call and copies the
 * groups out. An outer group is wrapped around the expression, so the first string of a result is
 * the whole match and the expression's own groups follow it.
 */
#include "testkit/Pattern.h"

#include <regex.h>

#include <stdexcept>

namespace testkit {

namespace {

// A bracket set from the ECMAScript form (escapes inside) to the POSIX one (none inside: ']'
// first, '-' last). `i` is at the '['; it ends at the closing ']'.
std::string BracketToPosix(const std::string& expression, std::size_t& i)
{
    std::string items;
    bool negated = false;
    bool close = false;
    bool dash = false;
    ++i;
    if (i < expression.size() && expression[i] == '^') {
        negated = true;
        ++i;
    }
    for (; i < expression.size() && expression[i] != ']'; ++i) {
        if (expression[i] != '\\' || i + 1 == expression.size()) {
            items += expression[i];
            continue;
        }
        const char escaped = expression[++i];
        if (escaped == ']')
            close = true;
        else if (escaped == '-')
            dash = true;
        else if (escaped == 'd')
            items += "0-9";
        else
            items += escaped;
    }
    // For example [\]a\-\d] sets close and dash and collects "a0-9", which gives []a0-9-].
    return std::string("[") + (negated ? "^" : "") + (close ? "]" : "") + items + (dash ? "-" : "") + "]";
}

// The ECMAScript forms the tests use, in POSIX extended syntax. Back-references move up by one:
// the expression is wrapped in a group of its own.
std::string ToPosix(const std::string& expression)
{
    std::string out;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '[') {
            out += BracketToPosix(expression, i);
        } else if (c == '\\' && i + 1 < expression.size()) {
            // With the outer group added, (a)\1 becomes ((a)\2). The shift stops at \8, as \9 has
            // no single digit above it.
            const char escaped = expression[++i];
            if (escaped == 'd')
                out += "[0-9]";
            else if (escaped >= '1' && escaped <= '8')
                out += std::string("\\") + static_cast<char>(escaped + 1);
            else
                out += std::string("\\") + escaped;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

struct Pattern::Compiled {
    explicit Compiled(const std::string& expression)
    {
        const int status = regcomp(&regex, expression.c_str(), REG_EXTENDED);
        // The message is taken before the throw. A constructor that throws gets no destructor
        // call, so regfree never sees an expression that failed to compile.
        if (status != 0) {
            char message[256] = {};
            regerror(status, &regex, message, sizeof message);
            throw std::invalid_argument("bad pattern " + expression + ": " + message);
        }
    }
    ~Compiled() { regfree(&regex); }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;

    regex_t regex;
};

// The parentheses also make the anchors hold for all alternatives: a|b becomes ^(a|b)$, whereas
// ^a|b$ would accept any text that starts with a.
Pattern::Pattern(const std::string& expression)
    : m_whole(std::make_unique<Compiled>("^(" + ToPosix(expression) + ")$")),
      m_anywhere(std::make_unique<Compiled>("(" + ToPosix(expression) + ")"))
{
}

Pattern::~Pattern() = default;

// Searches from the given offset; end is counted from the start of text, not from that offset. On
// failure groups and end stay as they were.
bool Pattern::Search(const std::string& text, std::size_t from, bool whole, std::vector<std::string>& groups,
                     std::size_t& end) const
{
    const Compiled& compiled = whole ? *m_whole : *m_anywhere;
    // The outer group wraps the expression, so the expression's own groups start at 2.
    std::vector<regmatch_t> match(compiled.regex.re_nsub + 1);
    // Past the start of the text, '^' must not match merely because the search begins there.
    const int flags = from > 0 ? REG_NOTBOL : 0;
    if (regexec(&compiled.regex, text.c_str() + from, match.size(), match.data(), flags) != 0)
        return false;
    groups.clear();
    for (std::size_t g = 1; g < match.size(); ++g) {
        // A group that took no part in the match has the offset -1 and becomes an empty string, so
        // the later groups keep their numbers.
        if (match[g].rm_so < 0)
            groups.emplace_back();
        else
            groups.push_back(text.substr(from + match[g].rm_so, match[g].rm_eo - match[g].rm_so));
    }
    end = from + match[1].rm_eo;
    return true;
}

bool Pattern::Matches(const std::string& text, std::vector<std::string>* groups) const
{
    std::vector<std::string> found;
    std::size_t end = 0;
    if (!Search(text, 0, true, found, end))
        return false;
    if (groups != nullptr)
        *groups = found;
    return true;
}

bool Pattern::Find(const std::string& text, std::vector<std::string>* groups) const
{
    std::vector<std::string> found;
    std::size_t end = 0;
    if (!Search(text, 0, false, found, end))
        return false;
    if (groups != nullptr)
        *groups = found;
    return true;
}

std::vector<std::vector<std::string>> Pattern::FindAll(const std::string& text) const
{
    std::vector<std::vector<std::string>> all;
    std::vector<std::string> found;
    std::size_t from = 0;
    std::size_t end = 0;
    // An offset equal to the size is still searched, so an empty match at the very end counts.
    while (from <= text.size() && Search(text, from, false, found, end)) {
        all.push_back(found);
        // An empty match at the offset would be found forever, so the search moves on by one: x*
        // on "ab" gives three empty matches, at 0, 1 and 2.
        from = end > from ? end : from + 1;
    }
    return all;
}

} // namespace testkit
