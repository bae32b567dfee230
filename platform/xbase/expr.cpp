// xBase expressions: a bounds-checked parser into a typed node tree, and its evaluator over a record buffer.
// Character comparison follows SET EXACT OFF (the right operand's length decides); ordering is byte order.
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/xbase/engine.h"

namespace xbase {

namespace {

enum class Op {
    Literal, Field, Or, And, Not, Eq, ExactEq, Ne, Lt, Gt, Le, Ge, Contains, Add, Sub, Mul, Div, Neg,
    Str, Ltrim, Rtrim, Alltrim, Upper, Lower, Substr, Left, Right, Dtos, Dtoc, Ctod, Val, Iif, Deleted
};

struct FunctionInfo {
    const char* name;
    Op op;
    int minArgs, maxArgs;
};

const FunctionInfo kFunctions[] = {
    {"STR", Op::Str, 1, 3},        {"LTRIM", Op::Ltrim, 1, 1},   {"RTRIM", Op::Rtrim, 1, 1},
    {"TRIM", Op::Rtrim, 1, 1},     {"ALLTRIM", Op::Alltrim, 1, 1}, {"UPPER", Op::Upper, 1, 1},
    {"LOWER", Op::Lower, 1, 1},    {"SUBSTR", Op::Substr, 2, 3}, {"LEFT", Op::Left, 2, 2},
    {"RIGHT", Op::Right, 2, 2},    {"DTOS", Op::Dtos, 1, 1},     {"DTOC", Op::Dtoc, 1, 1},
    {"CTOD", Op::Ctod, 1, 1},      {"VAL", Op::Val, 1, 1},       {"IIF", Op::Iif, 3, 3},
    {"DELETED", Op::Deleted, 0, 0},
};

constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 8192;
constexpr size_t kMaxText = 1u << 18;  // room for 256 joined conditions on wide fields
constexpr int kMaxWidth = 4096;

}  // namespace

struct Expr::Node {
    Op op = Op::Literal;
    char type = 'C';
    int width = 0;
    Value literal;
    Field field;  // copy of the referenced field
    int args[3] = {-1, -1, -1};
    int argCount = 0;
};

Expr::~Expr() = default;

class Parser {
public:
    Parser(std::string_view text, const std::vector<Field>& fields, Expr& expr)
        : t_(text), fields_(fields), e_(expr) {}

    int run() {
        int root = parseOr(0);
        if (root < 0) return root;
        skipBlanks();
        if (pos_ != t_.size()) return e4expr;
        e_.root_ = root;
        return 0;
    }

private:
    std::string_view t_;
    const std::vector<Field>& fields_;
    Expr& e_;
    size_t pos_ = 0;

    void skipBlanks() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t')) ++pos_;
    }
    bool peekWord(std::string_view w) {  // dot-words such as .AND., case-insensitive
        skipBlanks();
        if (t_.size() - pos_ < w.size()) return false;
        return text::iequals(t_.substr(pos_, w.size()), w);
    }
    // An exponent of a number literal starts at i: E or e, an optional sign, then a digit.
    bool exponentAt(size_t i) const {
        if (i >= t_.size() || (t_[i] != 'E' && t_[i] != 'e')) return false;
        ++i;
        if (i < t_.size() && (t_[i] == '+' || t_[i] == '-')) ++i;
        return i < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i]));
    }
    bool take(std::string_view w) {
        if (!peekWord(w)) return false;
        pos_ += w.size();
        return true;
    }
    int add(Expr::Node n) {
        if (static_cast<int>(e_.nodes_.size()) >= kMaxNodes) return e4expr;
        if (n.width > kMaxWidth) return e4expr;
        e_.nodes_.push_back(std::move(n));
        return static_cast<int>(e_.nodes_.size()) - 1;
    }
    Expr::Node& node(int i) { return e_.nodes_[static_cast<size_t>(i)]; }

    int binary(Op op, int a, int b) {
        Expr::Node n;
        n.op = op;
        n.args[0] = a;
        n.args[1] = b;
        n.argCount = 2;
        char ta = node(a).type, tb = node(b).type;
        switch (op) {
        case Op::Or:
        case Op::And:
            if (ta != 'L' || tb != 'L') return e4exprType;
            n.type = 'L';
            break;
        case Op::Eq: case Op::ExactEq: case Op::Ne:
            if (ta != tb) return e4exprType;
            n.type = 'L';
            break;
        case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge:
            if (ta != tb || ta == 'L') return e4exprType;
            n.type = 'L';
            break;
        case Op::Contains:
            if (ta != 'C' || tb != 'C') return e4exprType;
            n.type = 'L';
            break;
        case Op::Add:
            if (ta == 'C' && tb == 'C') { n.type = 'C'; n.width = node(a).width + node(b).width; }
            else if (ta == 'N' && tb == 'N') n.type = 'N';
            else if ((ta == 'D' && tb == 'N') || (ta == 'N' && tb == 'D')) { n.type = 'D'; n.width = 8; }
            else return e4exprType;
            break;
        case Op::Sub:
            if (ta == 'C' && tb == 'C') { n.type = 'C'; n.width = node(a).width + node(b).width; }
            else if (ta == 'N' && tb == 'N') n.type = 'N';
            else if (ta == 'D' && tb == 'N') { n.type = 'D'; n.width = 8; }
            else if (ta == 'D' && tb == 'D') n.type = 'N';
            else return e4exprType;
            break;
        case Op::Mul: case Op::Div:
            if (ta != 'N' || tb != 'N') return e4exprType;
            n.type = 'N';
            break;
        default:
            return e4expr;
        }
        return add(std::move(n));
    }

    int parseOr(int depth) {
        if (depth > kMaxDepth) return e4expr;
        int a = parseAnd(depth + 1);
        while (a >= 0 && take(".OR.")) {
            int b = parseAnd(depth + 1);
            if (b < 0) return b;
            a = binary(Op::Or, a, b);
        }
        return a;
    }
    int parseAnd(int depth) {
        int a = parseNot(depth + 1);
        while (a >= 0 && take(".AND.")) {
            int b = parseNot(depth + 1);
            if (b < 0) return b;
            a = binary(Op::And, a, b);
        }
        return a;
    }
    int parseNot(int depth) {
        if (depth > kMaxDepth) return e4expr;
        skipBlanks();
        if (take(".NOT.") || (pos_ < t_.size() && t_[pos_] == '!' && !(pos_ + 1 < t_.size() && t_[pos_ + 1] == '=') &&
                              (++pos_, true))) {
            int a = parseNot(depth + 1);
            if (a < 0) return a;
            if (node(a).type != 'L') return e4exprType;
            Expr::Node n;
            n.op = Op::Not;
            n.type = 'L';
            n.args[0] = a;
            n.argCount = 1;
            return add(std::move(n));
        }
        return parseRelation(depth + 1);
    }
    int parseRelation(int depth) {
        int a = parseSum(depth + 1);
        while (a >= 0) {
            skipBlanks();
            Op op;
            std::string_view rest = t_.substr(pos_);
            size_t len = 1;
            if (rest.starts_with("==")) { op = Op::ExactEq; len = 2; }
            else if (rest.starts_with("<>") || rest.starts_with("!=")) { op = Op::Ne; len = 2; }
            else if (rest.starts_with("<=")) { op = Op::Le; len = 2; }
            else if (rest.starts_with(">=")) { op = Op::Ge; len = 2; }
            else if (rest.starts_with("=")) op = Op::Eq;
            else if (rest.starts_with("#")) op = Op::Ne;
            else if (rest.starts_with("<")) op = Op::Lt;
            else if (rest.starts_with(">")) op = Op::Gt;
            else if (rest.starts_with("$")) op = Op::Contains;
            else break;
            pos_ += len;
            int b = parseSum(depth + 1);
            if (b < 0) return b;
            a = binary(op, a, b);
        }
        return a;
    }
    int parseSum(int depth) {
        int a = parseProduct(depth + 1);
        while (a >= 0) {
            skipBlanks();
            if (pos_ >= t_.size() || (t_[pos_] != '+' && t_[pos_] != '-')) break;
            Op op = t_[pos_] == '+' ? Op::Add : Op::Sub;
            ++pos_;
            int b = parseProduct(depth + 1);
            if (b < 0) return b;
            a = binary(op, a, b);
        }
        return a;
    }
    int parseProduct(int depth) {
        int a = parseUnary(depth + 1);
        while (a >= 0) {
            skipBlanks();
            if (pos_ >= t_.size() || (t_[pos_] != '*' && t_[pos_] != '/')) break;
            Op op = t_[pos_] == '*' ? Op::Mul : Op::Div;
            ++pos_;
            int b = parseUnary(depth + 1);
            if (b < 0) return b;
            a = binary(op, a, b);
        }
        return a;
    }
    int parseUnary(int depth) {
        if (depth > kMaxDepth) return e4expr;
        skipBlanks();
        if (pos_ < t_.size() && (t_[pos_] == '-' || t_[pos_] == '+')) {
            bool neg = t_[pos_] == '-';
            ++pos_;
            int a = parseUnary(depth + 1);
            if (a < 0) return a;
            if (node(a).type != 'N') return e4exprType;
            if (!neg) return a;
            Expr::Node n;
            n.op = Op::Neg;
            n.type = 'N';
            n.args[0] = a;
            n.argCount = 1;
            return add(std::move(n));
        }
        return parsePrimary(depth + 1);
    }

    int literal(Value v, int width) {
        Expr::Node n;
        n.op = Op::Literal;
        n.type = v.type;
        n.width = width;
        n.literal = std::move(v);
        return add(std::move(n));
    }

    int parsePrimary(int depth) {
        if (depth > kMaxDepth) return e4expr;
        skipBlanks();
        if (pos_ >= t_.size()) return e4expr;
        char c = t_[pos_];
        if (c == '(') {
            ++pos_;
            int a = parseOr(depth + 1);
            if (a < 0) return a;
            skipBlanks();
            if (pos_ >= t_.size() || t_[pos_] != ')') return e4expr;
            ++pos_;
            return a;
        }
        if (c == '\'' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : c;
            size_t end = t_.find(close, pos_ + 1);
            if (end == std::string_view::npos) return e4expr;
            Value v;
            v.type = 'C';
            v.s = std::string(t_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            int w = static_cast<int>(v.s.size());
            return literal(std::move(v), w);
        }
        if (take(".T.") || take(".Y.")) { Value v; v.type = 'L'; v.b = true; return literal(v, 1); }
        if (take(".F.") || take(".N.")) { Value v; v.type = 'L'; v.b = false; return literal(v, 1); }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_ + 1])))) {
            size_t start = pos_;
            bool dot = false;
            while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) || (t_[pos_] == '.' && !dot))) {
                if (t_[pos_] == '.') {
                    // "1.AND." : the dot belongs to the operator
                    if (pos_ + 1 < t_.size() && std::isalpha(static_cast<unsigned char>(t_[pos_ + 1])) &&
                        !exponentAt(pos_ + 1))
                        break;
                    dot = true;
                }
                ++pos_;
            }
            // An exponent: "1E3", "1.5e-2", "1.E3"; an "E" without digits after it is left to the next token.
            if (exponentAt(pos_)) {
                size_t q = pos_ + 1;
                if (t_[q] == '+' || t_[q] == '-') ++q;
                while (q < t_.size() && std::isdigit(static_cast<unsigned char>(t_[q]))) ++q;
                pos_ = q;
            }
            if (pos_ - start > 40) return e4expr;
            Value v;
            v.type = 'N';
            v.n = text::parseNumber(t_.substr(start, pos_ - start));
            return literal(std::move(v), 0);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = pos_;
            while (pos_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '_')) ++pos_;
            std::string_view name = t_.substr(start, pos_ - start);
            skipBlanks();
            if (pos_ + 1 < t_.size() && t_[pos_] == '-' && t_[pos_ + 1] == '>') {  // alias->field: alias ignored
                pos_ += 2;
                skipBlanks();
                start = pos_;
                while (pos_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '_')) ++pos_;
                if (pos_ == start) return e4expr;
                return fieldRef(t_.substr(start, pos_ - start));
            }
            if (pos_ < t_.size() && t_[pos_] == '(') return function(name, depth);
            return fieldRef(name);
        }
        return e4expr;
    }

    int fieldRef(std::string_view name) {
        if (name.size() > 10) name = name.substr(0, 10);  // names count by their first ten characters
        for (const Field& f : fields_) {
            if (!text::iequals(f.name, name)) continue;
            Expr::Node n;
            n.op = Op::Field;
            n.field = f;
            n.field.table = nullptr;
            switch (f.type) {
            case 'C': n.type = 'C'; n.width = f.length; break;
            case 'N': case 'F': n.type = 'N'; break;
            case 'I': if (f.length != 4) return e4exprType; n.type = 'N'; break;
            case 'B': if (f.length != 8) return e4exprType; n.type = 'N'; break;
            case 'D': n.type = 'D'; n.width = 8; break;
            case 'L': n.type = 'L'; n.width = 1; break;
            default: return e4exprType;
            }
            return add(std::move(n));
        }
        return e4expr;
    }

    bool constantNumber(int i, double& v) {
        const Expr::Node& n = node(i);
        if (n.op == Op::Literal && n.type == 'N') { v = n.literal.n; return true; }
        if (n.op == Op::Neg && node(n.args[0]).op == Op::Literal) { v = -node(n.args[0]).literal.n; return true; }
        return false;
    }

    int function(std::string_view name, int depth) {
        const FunctionInfo* info = nullptr;
        for (const auto& f : kFunctions)
            if (text::iequals(f.name, name)) info = &f;
        if (!info) return e4expr;
        ++pos_;  // '('
        Expr::Node n;
        n.op = info->op;
        skipBlanks();
        if (pos_ < t_.size() && t_[pos_] == ')') {
            ++pos_;
        } else {
            for (;;) {
                if (n.argCount >= 3) return e4expr;
                int a = parseOr(depth + 1);
                if (a < 0) return a;
                n.args[n.argCount++] = a;
                skipBlanks();
                if (pos_ < t_.size() && t_[pos_] == ',') { ++pos_; continue; }
                if (pos_ < t_.size() && t_[pos_] == ')') { ++pos_; break; }
                return e4expr;
            }
        }
        if (n.argCount < info->minArgs || n.argCount > info->maxArgs) return e4expr;
        auto argType = [&](int k) { return node(n.args[k]).type; };
        auto argWidth = [&](int k) { return node(n.args[k]).width; };
        double v = 0;
        switch (n.op) {
        case Op::Str:
            if (argType(0) != 'N') return e4exprType;
            for (int k = 1; k < n.argCount; ++k)
                if (argType(k) != 'N') return e4exprType;
            n.type = 'C';
            n.width = 10;
            if (n.argCount > 1) n.width = constantNumber(n.args[1], v) && v >= 1 && v <= 255 ? static_cast<int>(v) : 10;
            break;
        case Op::Ltrim: case Op::Rtrim: case Op::Alltrim: case Op::Upper: case Op::Lower:
            if (argType(0) != 'C') return e4exprType;
            n.type = 'C';
            n.width = argWidth(0);
            break;
        case Op::Substr: {
            if (argType(0) != 'C' || argType(1) != 'N' || (n.argCount == 3 && argType(2) != 'N')) return e4exprType;
            n.type = 'C';
            double start = 1;
            int w = argWidth(0);
            if (constantNumber(n.args[1], start) && start >= 1) w = std::max(0, w - static_cast<int>(std::min(start, 1e6)) + 1);
            if (n.argCount == 3 && constantNumber(n.args[2], v) && v >= 0) w = std::min(w, static_cast<int>(std::min(v, 1e6)));
            n.width = w;
            break;
        }
        case Op::Left: case Op::Right:
            if (argType(0) != 'C' || argType(1) != 'N') return e4exprType;
            n.type = 'C';
            n.width = constantNumber(n.args[1], v) && v >= 0 ? std::min(argWidth(0), static_cast<int>(std::min(v, 1e6))) : argWidth(0);
            break;
        case Op::Dtos: case Op::Dtoc:
            if (argType(0) != 'D') return e4exprType;
            n.type = 'C';
            n.width = 8;
            break;
        case Op::Ctod:
            if (argType(0) != 'C') return e4exprType;
            n.type = 'D';
            n.width = 8;
            break;
        case Op::Val:
            if (argType(0) != 'C') return e4exprType;
            n.type = 'N';
            break;
        case Op::Iif:
            if (argType(0) != 'L' || argType(1) != argType(2)) return e4exprType;
            n.type = argType(1);
            n.width = std::max(argWidth(1), argWidth(2));
            break;
        case Op::Deleted:
            n.type = 'L';
            n.width = 1;
            break;
        default:
            return e4expr;
        }
        return add(std::move(n));
    }
};

std::unique_ptr<Expr> Expr::compile(std::string_view text, const std::vector<Field>& fields, int& err) {
    std::unique_ptr<Expr> e(new Expr());
    e->source_ = std::string(text);
    if (text.size() > kMaxText) { err = e4expr; return nullptr; }
    Parser p(text, fields, *e);
    int r = p.run();
    if (r < 0) { err = r; return nullptr; }
    err = 0;
    return e;
}

char Expr::type() const { return nodes_[static_cast<size_t>(root_)].type; }
int Expr::width() const { return nodes_[static_cast<size_t>(root_)].width; }

// A bare integer field keeps the 4-byte key of its own: the value big-endian with the sign bit flipped.
bool Expr::integerKey() const {
    const Node& n = nodes_[static_cast<size_t>(root_)];
    return n.op == Op::Field && n.field.type == 'I';
}

int Expr::keyLength() const {
    if (integerKey()) return 4;
    switch (type()) {
    case 'C': return width();
    case 'L': return 1;
    default: return 8;
    }
}

Value Expr::evaluate(const char* record) const { return eval(root_, record, false); }

bool Expr::isTrue(const char* record) const {
    Value v = eval(root_, record, false);
    return v.type == 'L' && v.b;
}

std::string Expr::key(const char* record) const {
    Value v = eval(root_, record, true);
    switch (v.type) {
    case 'C': {
        std::string k = std::move(v.s);
        k.resize(static_cast<size_t>(width()), ' ');
        return k;
    }
    case 'N':
        return integerKey() ? xbase::integerKey(v.n) : numericKey(v.n);
    case 'D': return numericKey(static_cast<double>(text::julianDay(v.s)));
    default: return v.b ? "T" : "F";
    }
}

namespace {

// SET EXACT OFF comparison: the left text is taken over the right text's length (blank-padded when shorter).
int compareInexact(const std::string& l, const std::string& r) {
    size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = i < l.size() ? static_cast<unsigned char>(l[i]) : ' ';
        unsigned char b = static_cast<unsigned char>(r[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

int compareExact(const std::string& l, const std::string& r) {
    size_t n = std::max(l.size(), r.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = i < l.size() ? static_cast<unsigned char>(l[i]) : ' ';
        unsigned char b = i < r.size() ? static_cast<unsigned char>(r[i]) : ' ';
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

long dateNumber(const Value& v) { return text::julianDay(v.s); }

// A whole number from a double, with `fallback` for values outside +-10^7 or not a number.
int clampInt(double v, int fallback) {
    if (!(v > -1e7 && v < 1e7)) return fallback;
    return static_cast<int>(v);
}

std::uint64_t leBits(std::string_view raw) {
    std::uint64_t v = 0;
    for (size_t i = raw.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(raw[i]);
    return v;
}

}  // namespace

Value Expr::eval(int index, const char* rec, bool fixed) const {
    Value r = evalNode(index, rec, fixed);
    // Key mode: every character result keeps its node's width (trimmed texts padded back with blanks), so that
    // each part of a concatenated key starts at a fixed position.
    if (fixed && r.type == 'C') r.s.resize(static_cast<size_t>(nodes_[static_cast<size_t>(index)].width), ' ');
    return r;
}

Value Expr::evalNode(int index, const char* rec, bool fixed) const {
    const Node& n = nodes_[static_cast<size_t>(index)];
    Value r;
    r.type = n.type;
    auto arg = [&](int k) { return eval(n.args[k], rec, fixed && n.type == 'C'); };
    switch (n.op) {
    case Op::Literal:
        return n.literal;
    case Op::Field: {
        std::string_view raw(rec + 1 + n.field.offset, n.field.length);
        switch (n.type) {
        case 'C': r.s.assign(raw); break;
        case 'N':
            if (n.field.type == 'I') r.n = static_cast<double>(static_cast<std::int32_t>(leBits(raw)));
            else if (n.field.type == 'B') {
                std::uint64_t bits = leBits(raw);
                std::memcpy(&r.n, &bits, 8);
                if (!std::isfinite(r.n)) r.n = 0;
            } else r.n = text::parseNumber(raw);
            break;
        case 'D': r.s = text::julianDay(raw) ? std::string(raw) : std::string(8, ' '); break;
        default: r.b = !raw.empty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y'); break;
        }
        return r;
    }
    case Op::Or: { Value a = arg(0); r.b = a.b || arg(1).b; return r; }
    case Op::And: { Value a = arg(0); r.b = a.b && arg(1).b; return r; }
    case Op::Not: r.b = !arg(0).b; return r;
    case Op::Eq: case Op::ExactEq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
        Value a = arg(0), b = arg(1);
        int c = 0;
        if (a.type == 'C') c = n.op == Op::ExactEq ? compareExact(a.s, b.s) : compareInexact(a.s, b.s);
        else if (a.type == 'N') c = a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
        else if (a.type == 'D') c = a.s.compare(b.s) < 0 ? -1 : (a.s == b.s ? 0 : 1);
        else c = a.b == b.b ? 0 : (a.b ? 1 : -1);
        switch (n.op) {
        case Op::Eq: case Op::ExactEq: r.b = c == 0; break;
        case Op::Ne: r.b = c != 0; break;
        case Op::Lt: r.b = c < 0; break;
        case Op::Gt: r.b = c > 0; break;
        case Op::Le: r.b = c <= 0; break;
        default: r.b = c >= 0; break;
        }
        return r;
    }
    case Op::Contains: {
        Value a = arg(0), b = arg(1);
        r.b = b.s.find(a.s) != std::string::npos;
        return r;
    }
    case Op::Add: {
        Value a = arg(0), b = arg(1);
        if (n.type == 'C') { r.s = std::move(a.s); r.s += b.s; }
        else if (n.type == 'N') r.n = a.n + b.n;
        else {
            long d = a.type == 'D' ? dateNumber(a) : dateNumber(b);
            double k = a.type == 'D' ? b.n : a.n;
            r.s = d ? text::fromJulianDay(d + clampInt(k, 0)) : std::string(8, ' ');
        }
        return r;
    }
    case Op::Sub: {
        Value a = arg(0), b = arg(1);
        if (n.type == 'C') {  // trailing blanks of the left text move to the end
            std::string t = text::trimRight(a.s);
            r.s = t;
            r.s.append(b.s);
            r.s.append(a.s.size() - t.size(), ' ');
        } else if (n.type == 'N' && a.type == 'D') {
            r.n = static_cast<double>(dateNumber(a) - dateNumber(b));
        } else if (n.type == 'N') {
            r.n = a.n - b.n;
        } else {
            long d = dateNumber(a);
            r.s = d ? text::fromJulianDay(d - clampInt(b.n, 0)) : std::string(8, ' ');
        }
        return r;
    }
    case Op::Mul: { Value a = arg(0); r.n = a.n * arg(1).n; return r; }
    case Op::Div: {
        Value a = arg(0), b = arg(1);
        r.n = b.n == 0 ? 0 : a.n / b.n;
        return r;
    }
    case Op::Neg: r.n = -arg(0).n; return r;
    case Op::Str: {
        double v = arg(0).n;
        int w = n.argCount > 1 ? clampInt(arg(1).n, 10) : 10;
        int d = n.argCount > 2 ? clampInt(arg(2).n, 0) : 0;
        if (w < 1 || w > 255) w = 10;
        if (d < 0 || d > 30) d = 0;
        r.s = text::str(v, w, d);
        return r;
    }
    case Op::Ltrim: r.s = text::trimLeft(arg(0).s); return r;
    case Op::Rtrim: r.s = text::trimRight(arg(0).s); return r;
    case Op::Alltrim: r.s = text::trimLeft(text::trimRight(arg(0).s)); return r;
    case Op::Upper: r.s = text::upper(arg(0).s); return r;
    case Op::Lower: {
        r.s = arg(0).s;
        for (char& c : r.s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return r;
    }
    case Op::Substr: {
        std::string s = arg(0).s;
        double start = arg(1).n;
        double len = n.argCount > 2 ? arg(2).n : static_cast<double>(s.size());
        if (!(start >= 1)) start = 1;  // also catches NaN
        if (!(len >= 0)) len = 0;
        size_t from = start > static_cast<double>(s.size()) ? s.size() : static_cast<size_t>(start) - 1;
        size_t count = len > static_cast<double>(s.size()) ? s.size() : static_cast<size_t>(len);
        r.s = s.substr(from, count);
        return r;
    }
    case Op::Left: case Op::Right: {
        std::string s = arg(0).s;
        double len = arg(1).n;
        size_t k = !(len >= 0) ? 0 : (len > static_cast<double>(s.size()) ? s.size() : static_cast<size_t>(len));
        r.s = n.op == Op::Left ? s.substr(0, k) : s.substr(s.size() - k);
        return r;
    }
    case Op::Dtos: r.s = arg(0).s; return r;
    case Op::Dtoc: r.s = date4format(arg(0).s, "mm/dd/yy"); return r;
    case Op::Ctod: {
        std::string t = text::trimRight(text::trimLeft(arg(0).s));
        r.s = date4init(t, t.size() >= 10 ? "mm/dd/yyyy" : "mm/dd/yy");
        return r;
    }
    case Op::Val: r.n = text::parseNumber(arg(0).s); return r;
    case Op::Iif: return arg(0).b ? arg(1) : arg(2);
    case Op::Deleted: r.b = rec[0] == '*'; return r;
    }
    return r;
}

}  // namespace xbase
