// The block writer of spreadsheet output with a spreadsheet mapping file and
// of shock statements: the components of a block (one variable, or several
// variables of the same shape) in rows, the chosen solution columns in
// columns, each row labelled and split over several lines when it is longer
// than the line limit; for SHK one statement "Shock name n = value ;" per
// non-zero component instead.
//
// arr is rdim x cdim, column-major; the block starts at row rowst and column
// colst. With one variable row i is rowst + comp(i) - 1, with several it is
// rowst + i - 1. Row labels are label fields of hartext/sheet_fields.h: one
// that holds the separator "," or tab, a double quote, CR or LF is written in
// double quotes with each double quote doubled, and nothing stands outside
// its quotes but the separator after it.
//
// Every failure stops the run (routine "RVWRTX"); a failed write is a write
// error on unit. The lines go to the unit in blocks of about 32 KiB, with the
// bytes, statuses and fault counts of one write per line: a stop in the
// middle of a block leaves on the file every line before it.
//
// Classic arguments, in their classic order, and what carries each now:
//   unit name                              unit, name
//   maxlen                                 opt.maxlen
//   comp ncomp arr rdim cdim rowst colst
//   nrow ncol                              block
//   mcprow datsep sscno                    opt
//   mmvcln nvcln vcnoln acdim vcstan       vars (mmvcln the capacity of vcnoln)
//   mmnst stelst ssz elad mmel stel        sets (mmnst, mmel the capacities of
//                                          stnam and stel)
//   mmtvec var                             var (capacity MMTVEC)
//   sss shk                                opt
//   errmes                                 errmes
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/sized_table.h"
#include "core/zq_output.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// What the block writer keeps from one call to the next, for a caller whose
// set tables stay as they are from call to call (the blocks of one
// conversion): the element texts of the row labels, each made once for its
// set and position, and the heading lines of the last block's size. A text
// is kept only once the label builder has made it without a stop, so a bad
// set or element still stops the run on the row that first needs it.
class wrtx_kept {
public:
    struct element_text {
        std::string text;
        bool quoted = false;  // the label goes into quotes for this text
        bool known = false;
    };

    // make_room: room for the texts of the sets 1..sets, as made for the
    // separator datsep (those made for another are dropped); then of_set:
    // the texts of set s (1..sets), with room for size positions.
    void make_room(std::int32_t sets, char datsep);
    std::vector<element_text>& of_set(std::int32_t s, std::size_t size);

    // The heading lines of a block of ncomp rows and ncol columns.
    const zq_output::unit_message& heading(std::int32_t ncomp, std::int32_t ncol, char datsep);

private:
    std::vector<std::vector<element_text>> by_set_;
    char datsep_ = ',';
    std::array<std::int32_t, 3> heading_key_{};
    std::optional<zq_output::unit_message> heading_;
};

// maxlen: kept from the classic arguments, not read; mcprow: the longest line; datsep: the
// separator after every field; sscno: a variable's rows are labelled by
// component number; sss: no heading lines (SSS output); shk: shock
// statements instead of rows; kept (new): what the writer keeps from call to
// call, or nullptr when each call starts afresh.
struct wrtx_options {
    std::int32_t maxlen = 0;
    std::int32_t mcprow = 0;
    char datsep = ',';
    bool sscno = false;
    bool sss = false;
    bool shk = false;
    wrtx_kept* kept = nullptr;
};

// The block: the ncomp component numbers comp, and the values arr (rdim x
// cdim, column-major) whose nrow x ncol part from row rowst and column colst
// is written.
struct wrtx_block {
    std::span<const std::int32_t> comp;
    std::int32_t ncomp = 0;
    std::span<const float> arr;
    std::int32_t rdim = 0;
    std::int32_t cdim = 0;
    std::int32_t rowst = 1;
    std::int32_t colst = 1;
    std::int32_t nrow = 0;
    std::int32_t ncol = 0;
};

// The variables of the block: the numbers of the nvcln variables in vcnoln,
// and the acdim arguments of the first, in the sets vcstan.
struct wrtx_variables {
    sized_table<const std::int32_t> vcnoln;
    std::int32_t nvcln = 0;
    std::int32_t acdim = 0;
    std::span<const std::int32_t> vcstan;
};

// name: the first variable's name; var: the names of all variables; sets:
// the set tables the labels read (status stelst, sizes ssz, element names
// stel from elad).
void rvwrtx(std::int32_t unit, std::string_view name, const wrtx_options& opt, const wrtx_block& block,
            const wrtx_variables& vars, const choice_support::set_tables& sets,
            sized_table<const platform::ftext> var, platform::ftext& errmes);

namespace rvwrtx_text {

// The value texts of the block writer: 1PG15.8E2, and 1PG16.9E2 for shocks.
std::string value_15(float value);
void append_15(std::string& out, float value);
// count values 1PG15.8E2 (first[0], first[stride], ...), each followed by
// the separator after, put at dst with room_15(count) characters of room;
// returns the end.
std::size_t room_15(std::size_t count);
char* put_15_row(char* dst, const float* first, std::ptrdiff_t stride, std::size_t count, char after);
std::string value_16(float value);

}  // namespace rvwrtx_text
