// Parsing of media command strings: a word list, the command word, the target, then each keyword of
// the command with the values it takes. Numbers are decimal whole numbers that fit in 63 bits.
#include "platform/mci/command.h"

#include <cstdlib>

#include "platform/mci/errors.h"

namespace mci {
namespace {

// Takes an optional sign and then 1 to 18 decimal digits, and writes value only on success, so a
// caller's default survives a bad word. For example "-25" builds v = 2, then 25, and stores -25.
bool parseNumber(const std::string& word, std::int64_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    // Refuses an empty word and a lone sign. The 18-digit cap keeps v at or below
    // 999999999999999999, so the multiplication below cannot overflow; leading zeros count towards
    // it.
    if (i == word.size() || word.size() - i > 18) return false;
    std::int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        v = v * 10 + (word[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

struct VerbName {
    const char* name;
    Verb verb;
};
// The names must be lower case, because parseCommand lowers the typed word before comparing. A
// verb added here also needs a case in its switch, or it ends in kErrUnknownCommand.
constexpr VerbName kVerbs[] = {
    {"open", Verb::Open},   {"close", Verb::Close},   {"play", Verb::Play},     {"stop", Verb::Stop},
    {"pause", Verb::Pause}, {"resume", Verb::Resume}, {"step", Verb::Step},     {"seek", Verb::Seek},
    {"status", Verb::Status}, {"put", Verb::Put},     {"window", Verb::Window}, {"set", Verb::Set},
};

// Reads the words after the target, one keyword (and its values) at a time.
class KeywordReader {
public:
    // Keeps a reference to the word list, which must therefore outlive the reader.
    KeywordReader(const std::vector<std::string>& words, std::size_t first) : words_(words), at_(first) {}
    bool done() const { return at_ >= words_.size(); }
    // Does no bounds check, so callers test done() first. Keywords come back in lower case, while
    // value() hands words over as typed.
    std::string next() { return lowerWord(words_[at_++]); }
    // The value word after a keyword.
    int value(std::string& out) {
        // Only the end of the list counts as a missing value; otherwise the next word is taken
        // whatever it is, so "alias wait" sets the alias to "wait".
        if (done()) return kErrMissingParameter;
        out = words_[at_++];
        return 0;
    }
    int number(std::int64_t& out) {
        std::string w;
        if (int e = value(w)) return e;
        return parseNumber(w, out) ? 0 : kErrBadInteger;
    }
    // Looks without moving on, so the caller can choose between number() and value() for the same
    // word.
    bool peekNumber() const {
        std::int64_t v;
        return !done() && parseNumber(words_[at_], v);
    }

private:
    const std::vector<std::string>& words_;
    std::size_t at_;
};

// Keywords may come in any order, and a repeated one overwrites the earlier value. As in the other
// parsers, the first error ends the parse and leaves in c what was already stored.
int parseOpen(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        int e = 0;
        if (k == "type") e = r.value(c.type);
        else if (k == "alias") e = r.value(c.alias);
        else if (k == "style") {
            e = r.value(c.style);
            c.style = lowerWord(c.style);
            if (!e && c.style != "overlapped" && c.style != "child" && c.style != "popup") e = kErrUnknownKeyword;
        } else if (k == "shareable") {
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else e = kErrUnknownKeyword;
        if (e) return e;
    }
    return 0;
}

int parsePlaySeek(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        int e = 0;
        // For a seek this test fails, so "from" falls through to the unknown keyword error.
        if (k == "from" && c.verb == Verb::Play) {
            std::int64_t v;
            e = r.number(v);
            if (!e) c.from = v;
        } else if (k == "to") {
            // Only a seek accepts a word as its goal. "to 120" goes to the numeric branch, "to
            // END" to this one, and "to 12x" also lands here and gives kErrBadInteger. A bare "to"
            // gives kErrMissingParameter through value().
            if (c.verb == Verb::Seek && !r.peekNumber()) {
                std::string where;
                e = r.value(where);
                where = lowerWord(where);
                if (!e && where == "start") c.toStart = true;
                else if (!e && where == "end") c.toEnd = true;
                else if (!e) e = kErrBadInteger;
            } else {
                std::int64_t v;
                e = r.number(v);
                if (!e) c.to = v;
            }
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else e = kErrUnknownKeyword;
        if (e) return e;
    }
    // A seek needs a goal, whereas a play may leave out both limits.
    if (c.verb == Verb::Seek && !c.to && !c.toStart && !c.toEnd) return kErrMissingParameter;
    return 0;
}

int parseStep(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        int e = 0;
        if (k == "by") {
            e = r.number(c.by);
            // A count of zero or less is refused, so steps backwards cannot be asked for with a
            // negative number.
            if (!e && c.by < 1) e = kErrOutOfRange;
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else e = kErrUnknownKeyword;
        if (e) return e;
    }
    return 0;
}

// Exactly one item must be named: once c.item is filled, a second one, as in "mode length", is an
// unknown keyword.
int parseStatus(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else if (c.item.empty() && (k == "mode" || k == "length" || k == "position" || k == "ready")) c.item = k;
        else return kErrUnknownKeyword;
    }
    return c.item.empty() ? kErrMissingParameter : 0;
}

int parsePut(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        // "destination" may appear once and must precede "at". Without "at", only the flag is set
        // and c.destination keeps its default.
        if (k == "destination" && !c.destinationGiven) {
            c.destinationGiven = true;
        } else if (k == "at" && c.destinationGiven) {
            // Filled locally, so a bad or missing number among the four leaves c.destination
            // untouched. "at -10 0 320 240" is valid: x and y may be negative, width and height
            // may not.
            Rectangle rect;
            for (std::int64_t* v : {&rect.x, &rect.y, &rect.width, &rect.height})
                if (int e = r.number(*v)) return e;
            if (rect.width < 0 || rect.height < 0) return kErrOutOfRange;
            c.destination = rect;
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else return kErrUnknownKeyword;
    }
    return c.destinationGiven ? 0 : kErrMissingParameter;
}

int parseWindow(KeywordReader& r, ParsedCommand& c) {
    bool any = false;
    while (!r.done()) {
        const std::string k = r.next();
        int e = 0;
        if (k == "handle") {
            std::string w;
            e = r.value(w);
            // Zero and negative handles are refused with the same error as a word that is no
            // number.
            std::int64_t h;
            if (!e && lowerWord(w) == "default") c.handleDefault = true;
            else if (!e && parseNumber(w, h) && h > 0) c.handle = h;
            else if (!e) e = kErrBadInteger;
            any = true;
        } else if (k == "state") {
            e = r.value(c.state);
            c.state = lowerWord(c.state);
            if (!e && c.state != "show" && c.state != "hide") e = kErrUnknownKeyword;
            any = true;
        } else if (k == "text") {
            // The caption keeps its case, and needs quotes if it contains blanks, since it is a
            // single word of the list.
            std::string t;
            e = r.value(t);
            c.caption = t;
            any = true;
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else e = kErrUnknownKeyword;
        if (e) return e;
    }
    return any ? 0 : kErrMissingParameter;
}

int parseSet(KeywordReader& r, ParsedCommand& c) {
    while (!r.done()) {
        const std::string k = r.next();
        if (k == "time") {
            std::string w;
            if (int e = r.value(w)) return e;
            if (lowerWord(w) != "format") return kErrUnknownKeyword;
            if (int e = r.value(c.timeFormat)) return e;
            c.timeFormat = lowerWord(c.timeFormat);
            // Folds the short form into the long one, so the result holds one of just two
            // spellings.
            if (c.timeFormat == "ms") c.timeFormat = "milliseconds";
            if (c.timeFormat != "frames" && c.timeFormat != "milliseconds") return kErrUnknownKeyword;
        } else if (k == "wait") c.wait = true;
        else if (k == "notify") c.notify = true;
        else return kErrUnknownKeyword;
    }
    return c.timeFormat.empty() ? kErrMissingParameter : 0;
}

}  // namespace

// Changes only ASCII letters, whatever the locale, so bytes of multi-byte characters pass
// unchanged.
std::string lowerWord(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::vector<std::string> splitCommandWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so a quoted empty string yields an
            // empty word instead of vanishing. Quotes only toggle the mode: a"b c"d becomes the
            // single word ab cd, and an unclosed quote runs to the end of the text.
            inWord = true;
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

int parseCommand(const std::string& text, ParsedCommand& out) {
    // Clears what an earlier call left in out, as the parsers set only the fields that are
    // mentioned.
    out = ParsedCommand{};
    const std::vector<std::string> words = splitCommandWords(text);
    if (words.empty()) return kErrMissingParameter;
    const std::string verb = lowerWord(words[0]);
    const VerbName* found = nullptr;
    for (const VerbName& v : kVerbs)
        if (verb == v.name) found = &v;
    if (!found) return kErrUnknownCommand;
    out.verb = found->verb;
    // Every verb needs a target, and a quoted empty one counts as missing. Its case is kept.
    if (words.size() < 2 || words[1].empty()) return kErrMissingParameter;
    out.target = words[1];
    KeywordReader r(words, 2);
    switch (out.verb) {
        case Verb::Open: return parseOpen(r, out);
        case Verb::Play:
        case Verb::Seek: return parsePlaySeek(r, out);
        case Verb::Step: return parseStep(r, out);
        case Verb::Status: return parseStatus(r, out);
        case Verb::Put: return parsePut(r, out);
        case Verb::Window: return parseWindow(r, out);
        case Verb::Set: return parseSet(r, out);
        case Verb::Close:
        case Verb::Stop:
        case Verb::Pause:
        case Verb::Resume:
            // These four verbs take no keywords of their own, only the two flags.
            while (!r.done()) {
                const std::string k = r.next();
                if (k == "wait") out.wait = true;
                else if (k == "notify") out.notify = true;
                else return kErrUnknownKeyword;
            }
            return 0;
    }
    return kErrUnknownCommand;
}

}  // namespace mci
