// The one message writer: every message reaches the terminal, the log or a
// text file through zq_to_out_1.
//
// Markers inside a message (two backslashes and a letter): "\\n" new line,
// "\\b" soft break (a new line only past 110 characters, else removed),
// "\\t" tab, "\\f" form feed, "\\%" percent, "\\\" one backslash. A message
// beginning "!" or " !" continues every further line with " !". Terminal and
// log lines begin with one blank; lines for a given unit are written as they
// are. NUL bytes are replaced by 0xA4 after a notice line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/m_str.h"

namespace zq_output {

// mode: "t" terminal and/or log as the log channel says, "f" the unit only,
// "b" both, "u" the unit when it is not 0, else as "t".
void zq_to_out_1(std::string_view mode, std::int32_t unit_nr, const m_str::str& s1);
// Writes text in mode "t" with unit 0, as zq_to_out_1 does.
void say(std::string_view text);

// Messages for a unit, expanded once and written as often as needed: each
// write gives the unit the lines that zq_to_out_1("f", unit, text) of each
// text in turn gives it, one write per line with the same checks, without
// expanding the texts again.
class unit_message {
public:
    explicit unit_message(std::initializer_list<std::string_view> texts);
    void write(std::int32_t unit_nr) const;

private:
    std::vector<std::vector<std::string>> messages_;  // the lines of each text
};

// One piece of a joined message: a `str` (which must be built) or a text.
struct piece {
    piece(const m_str::str& s) : text(s.view()), built(s.built()) {}
    template <m_str::text_like T>
    piece(const T& t) : text(std::string_view(t)), built(true) {}
    std::string_view text;
    bool built;
};

// Joins the pieces in order, as concatenation does, and writes the result.
void write_joined(std::string_view mode, std::int32_t unit_nr, std::initializer_list<piece> pieces);
// Writes ">>>DEBUG: " and the joined pieces in mode "t" with unit 0.
void debug_joined(std::initializer_list<piece> pieces);

template <std::size_t N>
struct joining_writer {
    template <class... P>
        requires(sizeof...(P) == N)
    void operator()(std::string_view mode, std::int32_t unit_nr, const P&... pieces) const
    {
        write_joined(mode, unit_nr, {piece(pieces)...});
    }
};

template <std::size_t N>
struct joining_debug_writer {
    template <class... P>
        requires(sizeof...(P) == N)
    void operator()(const P&... pieces) const
    {
        debug_joined({piece(pieces)...});
    }
};

inline constexpr joining_writer<2> zq_to_out_2{};
inline constexpr joining_writer<3> zq_to_out_3{};
inline constexpr joining_writer<4> zq_to_out_4{};
inline constexpr joining_writer<5> zq_to_out_5{};
inline constexpr joining_writer<6> zq_to_out_6{};
inline constexpr joining_writer<7> zq_to_out_7{};
inline constexpr joining_writer<8> zq_to_out_8{};
inline constexpr joining_writer<9> zq_to_out_9{};
inline constexpr joining_writer<10> zq_to_out_10{};
inline constexpr joining_writer<11> zq_to_out_11{};
inline constexpr joining_writer<12> zq_to_out_12{};
inline constexpr joining_writer<13> zq_to_out_13{};
inline constexpr joining_writer<14> zq_to_out_14{};
inline constexpr joining_writer<15> zq_to_out_15{};

inline constexpr joining_debug_writer<1> zq_to_debug1{};
inline constexpr joining_debug_writer<2> zq_to_debug2{};
inline constexpr joining_debug_writer<3> zq_to_debug3{};
inline constexpr joining_debug_writer<4> zq_to_debug4{};
inline constexpr joining_debug_writer<5> zq_to_debug5{};
inline constexpr joining_debug_writer<6> zq_to_debug6{};
inline constexpr joining_debug_writer<7> zq_to_debug7{};
inline constexpr joining_debug_writer<8> zq_to_debug8{};
inline constexpr joining_debug_writer<9> zq_to_debug9{};
inline constexpr joining_debug_writer<10> zq_to_debug10{};
inline constexpr joining_debug_writer<11> zq_to_debug11{};
inline constexpr joining_debug_writer<12> zq_to_debug12{};
inline constexpr joining_debug_writer<13> zq_to_debug13{};
inline constexpr joining_debug_writer<14> zq_to_debug14{};
inline constexpr joining_debug_writer<15> zq_to_debug15{};

}  // namespace zq_output
