// Parsing format texts and walking them.
#include "platform/fmt_engine.h"

#include <cctype>

#include "platform/units.h"

namespace platform::fmt {
namespace {

// Turns a format text such as "(2(I5,F8.2))" into a flat vector of nodes, then walks that vector
// to drive a transfer. Parsing is a recursive descent over one shared position, and a group
// becomes one node directly followed by its body, with its end index one past that body. The walk
// relies on those indexes to repeat or step over groups, so it needs nodes from a successful
// parse. Errors travel as nonzero ints, while an early but normal finish travels separately
// through a walk flag.
constexpr int bad = units::ios_bad_format;

class parser {
public:
    parser(std::string_view text, std::vector<node>& nodes) : s_(text), nodes_(nodes) {}

    int parse_all()
    {
        skip_blanks();
        if (!eat('(')) return bad;
        if (const int err = parse_list(); err != 0) return err;
        skip_blanks();
        return pos_ == s_.size() ? 0 : bad;
    }

private:
    // The items of a parenthesised list up to and including its ')'.
    int parse_list()
    {
        // Commas are skipped wherever they stand between items, so "(I5,I3)" and "(I5I3)" give the
        // same nodes.
        for (;;) {
            skip_blanks();
            if (eat(')')) return 0;
            if (pos_ >= s_.size()) return bad;
            if (eat(',')) continue;
            if (const int err = parse_item(); err != 0) return err;
        }
    }

    int parse_item()
    {
        const char c = peek();
        if (c == '/') return add_simple(node_kind::slash, 1);
        if (c == ':') return add_simple(node_kind::colon, 1);
        if (c == '\'' || c == '"') return parse_literal(c);
        if (c == '(') return parse_group(1);
        bool has_number = false;
        // A sign is accepted here for the sake of scale factors such as "-2P"; a zero or negative
        // number before anything else is rejected below.
        const int n = number(has_number, true);
        skip_blanks();
        const char next = upper(peek());
        if (has_number && next == 'P') {
            ++pos_;
            node p;
            p.kind = node_kind::scale;
            p.k = n;
            nodes_.push_back(p);
            return 0;
        }
        if (has_number && n <= 0) return bad;
        const int count = has_number ? n : 1;
        if (next == '(') return parse_group(count);
        if (next == 'X') return ++pos_, add_skip(count);
        if (next == '/') return add_simple(node_kind::slash, count);
        return parse_data(count);
    }

    int add_simple(node_kind kind, int repeat)
    {
        ++pos_;
        node n;
        n.kind = kind;
        n.repeat = repeat;
        nodes_.push_back(n);
        return 0;
    }

    int add_skip(int count)
    {
        node n;
        n.kind = node_kind::skip;
        n.w = count;
        nodes_.push_back(n);
        return 0;
    }

    int parse_group(int repeat)
    {
        ++pos_;
        // Kept as an index, not a reference, because parsing the body appends to the vector and
        // may reallocate it. For "(2(I5,F8.2))" the group is node 0 and its end becomes 3.
        const std::size_t at = nodes_.size();
        node g;
        g.kind = node_kind::group;
        g.repeat = repeat;
        nodes_.push_back(g);
        if (const int err = parse_list(); err != 0) return err;
        nodes_[at].end = nodes_.size();
        return 0;
    }

    int parse_literal(char quote)
    {
        ++pos_;
        node n;
        n.kind = node_kind::literal;
        for (;;) {
            if (pos_ >= s_.size()) return bad;
            const char c = s_[pos_++];
            if (c != quote) {
                n.text += c;
                continue;
            }
            // A doubled quote stands for one quote character: 'it''s' gives it's. Blanks inside
            // the literal are kept, since nothing here skips them.
            if (pos_ < s_.size() && s_[pos_] == quote) {
                n.text += quote;
                ++pos_;
                continue;
            }
            break;
        }
        nodes_.push_back(n);
        return 0;
    }

    int parse_data(int repeat)
    {
        node n;
        n.repeat = repeat;
        const char c = upper(peek());
        // At the end of the text this moves one past it, which is harmless: reads test pos_ <
        // size, and the '\0' code falls to the default case.
        ++pos_;
        n.code = c;
        if (c == 'E' && upper(peek()) == 'S') {
            ++pos_;
            n.code = 'S';
        }
        bool has = false;
        n.w = number(has, false);
        // -1 marks an absent width, distinct from an explicit 0. Only A accepts it.
        if (!has) n.w = -1;
        switch (n.code) {
        case 'I': return finish_integer(n, has);
        case 'A': nodes_.push_back(n); return 0;
        case 'L': return has && n.w > 0 ? (nodes_.push_back(n), 0) : bad;
        case 'F': case 'E': case 'S': case 'G': return finish_real(n, has);
        default: return bad;
        }
    }

    int finish_integer(node& n, bool has_w)
    {
        if (!has_w) return bad;
        if (eat('.')) {
            bool has = false;
            n.m = number(has, false);
            // The minimum digits must fit the width, so I5.7 fails, but a width of 0 sets no such
            // bound and I0.7 passes.
            if (!has || (n.w > 0 && n.m > n.w)) return bad;
        }
        nodes_.push_back(n);
        return 0;
    }

    int finish_real(node& n, bool has_w)
    {
        if (!has_w || !eat('.')) return bad;
        bool has = false;
        n.d = number(has, false);
        if (!has) return bad;
        // F takes no exponent width, so "F8.2E12.4" is two descriptors. After the other codes an E
        // directly behind the decimals belongs to the same descriptor, as in E12.4E3; a blank
        // before it starts a new item.
        if (n.code != 'F' && upper(peek()) == 'E') {
            ++pos_;
            n.e = number(has, false);
            if (!has || n.e <= 0) return bad;
        }
        if (n.w == 0 && n.code != 'F') return bad;
        nodes_.push_back(n);
        return 0;
    }

    int number(bool& has, bool allow_sign)
    {
        skip_blanks();
        int sign = 1;
        if (allow_sign && (peek() == '-' || peek() == '+')) {
            sign = peek() == '-' ? -1 : 1;
            ++pos_;
        }
        has = false;
        long v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            v = v * 10 + (s_[pos_++] - '0');
            // Capping at each digit keeps v from overflowing however long the run is; larger
            // numbers silently become 1000000.
            if (v > 1000000) v = 1000000;
            has = true;
        }
        return static_cast<int>(sign * v);
    }

    void skip_blanks()
    {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    bool eat(char c)
    {
        skip_blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<node>& nodes_;
};

// Every level of the recursion shares one of these by reference, so a stop deep inside nested
// groups ends all the enclosing loops without looking like an error.
enum class walk { go_on, stop };

int run_range(const std::vector<node>& nodes, std::size_t from, std::size_t to, transfer& t, walk& how);

int run_node(const std::vector<node>& nodes, std::size_t i, transfer& t, walk& how)
{
    const node& n = nodes[i];
    switch (n.kind) {
    case node_kind::group:
        for (int r = 0; r < n.repeat && how == walk::go_on; ++r)
            if (const int err = run_range(nodes, i + 1, n.end, t, how); err != 0) return err;
        return 0;
    case node_kind::data:
        for (int r = 0; r < n.repeat; ++r) {
            // Tested before each repeat: 3I5 with two items left makes two data calls and stops at
            // the third. Literals ahead of that point have already been sent, those after it are
            // not.
            if (!t.more()) {
                how = walk::stop;
                return 0;
            }
            if (const int err = t.data(n); err != 0) return err;
        }
        return 0;
    case node_kind::literal: return t.literal(n.text);
    case node_kind::skip: t.skip(n.w); return 0;
    case node_kind::slash:
        for (int r = 0; r < n.repeat; ++r)
            if (const int err = t.next_record(); err != 0) return err;
        return 0;
    case node_kind::colon:
        if (!t.more()) how = walk::stop;
        return 0;
    // Stays in force for later descriptors, across groups and reversion, until another scale node
    // or a new run_format call.
    case node_kind::scale: t.scale = n.k; return 0;
    }
    return 0;
}

int run_range(const std::vector<node>& nodes, std::size_t from, std::size_t to, transfer& t, walk& how)
{
    for (std::size_t i = from; i < to && how == walk::go_on;) {
        if (const int err = run_node(nodes, i, t, how); err != 0) return err;
        // run_node has already walked a group's body with its repeats, so the index jumps past it;
        // i + 1 would run the body once more.
        i = nodes[i].kind == node_kind::group ? nodes[i].end : i + 1;
    }
    return 0;
}

// Where the format starts again when items remain: the last group at the top
// level, with its repeat count, or the beginning.
std::size_t reversion_point(const std::vector<node>& nodes)
{
    std::size_t point = 0;
    // Jumping to each group's end keeps nested groups out of the choice. In
    // "(I5,2(F8.2),3(I3,(A)))" the result is node 3, the group repeated 3 times.
    for (std::size_t i = 0; i < nodes.size(); i = nodes[i].kind == node_kind::group ? nodes[i].end : i + 1)
        if (nodes[i].kind == node_kind::group) point = i;
    return point;
}

}  // namespace

int parse_format(std::string_view text, std::vector<node>& nodes)
{
    nodes.clear();
    const int err = parser(text, nodes).parse_all();
    // A failed parse can leave groups whose end was never set, so the partial nodes are dropped.
    if (err != 0) nodes.clear();
    return err;
}

int run_format(const std::vector<node>& nodes, transfer& t)
{
    t.scale = 0;
    const std::size_t again = reversion_point(nodes);
    std::size_t from = 0;
    for (;;) {
        const std::size_t before = t.done_count();
        walk how = walk::go_on;
        if (const int err = run_range(nodes, from, nodes.size(), t, how); err != 0) return err;
        // With "(I5)" and three items, each pass takes one and the third returns here. If a pass
        // takes nothing, the walk fails only when it began at the reversion point; an earlier
        // start gets one more pass from there first.
        if (how == walk::stop || !t.more()) return 0;
        // Items remain but a whole pass took none: the format has no data descriptor for them.
        if (t.done_count() == before && from == again) return bad;
        if (const int err = t.next_record(); err != 0) return err;
        from = again;
    }
}

}  // namespace platform::fmt
