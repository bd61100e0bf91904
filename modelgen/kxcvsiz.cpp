/*
 * Computes element counts and byte sizes of model coefficients and variables, and stops the run
 * when an array is too large. The entry points start from describe, which checks the number
 * against the krkxcom1 tables and collects the argument set sizes into a subject. One path
 * multiplies these in 8 bytes with an overflow test; kxcvsiz multiplies in 4 bytes and has kxtarsz
 * check the result. kxtarsz2 takes the byte size from the first path and holds it against the
 * limit from zqtoobigtoa. The krkxcom1 tables must be filled before any of this is called.
 */
#include "modelgen/kxcvsiz.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "files/zq_constants.h"
#include "manref/zqmanref.h"
#include "modelgen/alloc_family.h"
#include "modelgen/krkxcom1.h"
#include "modelgen/kxbas1.h"
#include "platform/process_end.h"
#include "runctl/zqrcon.h"

using termination::internal_error;

namespace {

namespace k = krkxcom1;

constexpr std::size_t description_length = 80;

// A coefficient or variable as the checks see it: its argument sets' sizes
// and the text that names it in the messages.
struct subject {
    // Tells which tables number refers to: cstp and cschlen when true, vcstat when false.
    bool coefficient = false;
    std::int32_t number = 0;
    // In argument order; empty for a subject without arguments, whose element count is then 1.
    std::vector<std::int32_t> set_sizes;
    std::string description;  // 80 characters, blank-padded
};

// Size of the set of argument position pos of the pooled list stn.
std::int32_t set_size(std::string_view caller, const k::array<std::int32_t>& stn, std::int64_t pos)
{
    // pos is 8 bytes wide so that a large start position plus the argument offset is tested here
    // before it is narrowed to an index.
    if (pos < 1 || pos > stn.size()) internal_error(caller, "E-Argument position outside the set-number list");
    const std::int32_t setno = stn(static_cast<std::int32_t>(pos));
    if (setno < 1 || setno > k::mmnst || setno > k::ssz.size())
        internal_error(caller, "E-Set number " + std::to_string(setno) + " is outside the set table");
    return k::ssz(setno);
}

subject describe(std::string_view caller, std::string_view csvctp, std::int32_t csvcno)
{
    subject s;
    s.number = csvcno;
    // Trailing blanks are dropped, so a blank-padded "cs" is accepted too.
    const std::string_view kind = platform::ftext::trim_right(csvctp);
    const k::array<std::int32_t>* nind = nullptr;
    const k::array<std::int32_t>* stnp = nullptr;
    const k::array<std::int32_t>* stn = nullptr;
    if (kind == "cs") {
        if (csvcno < 1 || csvcno > k::numcs || csvcno > k::csnind.size()) internal_error(caller, "E - csno out of range");
        s.coefficient = true;
        nind = &k::csnind, stnp = &k::csstnp, stn = &k::csstn;
        s.description = "Coefficient " + std::string(k::csnam(csvcno));
    } else if (kind == "vc") {
        if (csvcno < 1 || csvcno > k::numvc || csvcno > k::vcstnp.size()) internal_error(caller, "E - vcno out of range");
        nind = &k::vcnind, stnp = &k::vcstnp, stn = &k::vcstn;
        s.description = "Variable " + std::string(k::vcnam(csvcno));
    } else {
        internal_error(caller, "E-bad csvctp (cs/vc)");
    }
    // Pads a short description with blanks and cuts a long one at 80 characters.
    s.description.resize(description_length, ' ');
    const std::int32_t n = (*nind)(csvcno);
    if (n < 0 || n > k::max_arguments) internal_error(caller, "E-Number of arguments " + std::to_string(n) + " is not supported");
    for (std::int32_t i = 1; i <= n; ++i) {
        // The arguments lie next to each other in the pooled list, from the position in stnp. A
        // start of 11 with 3 arguments reads positions 11, 12 and 13.
        const std::int32_t size = set_size(caller, *stn, static_cast<std::int64_t>((*stnp)(csvcno)) + i - 1);
        if (size < 0) internal_error(caller, "E-Set size should not be negative");
        s.set_sizes.push_back(size);
    }
    return s;
}

char coefficient_type(const subject& s) { return k::cstp(s.number); }

// The largest 4-byte integer, from the system text "max int".
std::int32_t max_int(platform::ftext& errmes)
{
    platform::ftext text(80);
    std::int32_t length = 0;
    zqbnfc("max int", text, length, errmes);
    bool isint = false;
    std::int32_t value = 0;
    // A negative length is taken as 0, since the cast would otherwise turn it into a huge unsigned
    // count.
    zqctip(text.sub(1, static_cast<std::size_t>(length > 0 ? length : 0)), isint, value, errmes);
    if (!isint) internal_error("KXTARSZ", "E-Expect integer from max int call");
    return value;
}

// a x b, or the refusal of the array when it leaves 64 bits.
std::int64_t checked_product(std::int64_t a, std::int64_t b, const subject& s, platform::ftext& errmes)
{
    std::int64_t product = 0;
    // The builtin reports true when the exact product does not fit 8 bytes. kxtarsz_refuse does
    // not return, so a product handed back is exact.
    if (__builtin_mul_overflow(a, b, &product)) kxtarsz_refuse(s.description, errmes);
    return product;
}

std::int64_t element_count(const subject& s, platform::ftext& errmes)
{
    std::int64_t size = 1;
    for (const std::int32_t d : s.set_sizes) size = checked_product(size, d, s, errmes);
    // A string coefficient counts characters: set sizes 3 and 4 with a string length of 12 give
    // 144.
    if (s.coefficient && coefficient_type(s) == 's') size = checked_product(size, k::cschlen(s.number), s, errmes);
    return size;
}

// The product in 4-byte arithmetic, keeping the low 32 bits.
std::int32_t low_32_bit_product(std::span<const std::int32_t> factors)
{
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined. Sizes
    // 50000 and 50000 give 2500000000, which comes back as -1794967296.
    std::uint32_t product = 1;
    for (const std::int32_t f : factors) product *= static_cast<std::uint32_t>(f);
    return static_cast<std::int32_t>(product);
}

void check_with_kxtarsz(const subject& s, std::int32_t size, platform::ftext& errmes)
{
    std::int32_t total = 0;
    // kxtarsz stops the run itself when the product is too large, so the comparison below is
    // reached only with a product it accepted.
    kxtarsz(static_cast<std::int32_t>(s.set_sizes.size()), s.set_sizes, s.description, total, errmes);
    if (total != size) internal_error("KXCVSIZ", "E-SIZE1 problem");
}

}  // namespace

std::vector<std::int32_t> argument_set_sizes(std::string_view caller, std::string_view csvctp, std::int32_t csvcno)
{
    return describe(caller, csvctp, csvcno).set_sizes;
}

void kxtarsz_refuse(std::string_view arraydescstring, platform::ftext& errmes)
{
    // Does not return, and its callers rely on that: they carry on afterwards as if the size had
    // been good.
    const std::int32_t maxint = max_int(errmes);
    zq_output::zq_to_out_2("t", 0,
                           m_str::str("\\\\n %% It seems that the array for " +
                                      std::string(platform::ftext::trim_right(arraydescstring)) +
                                      " has size\\\\n   larger than "),
                           m_str::str(std::to_string(maxint) + ". At present MODLARK does not allow such arrays."));
    zqmanref::manreftt("zqd9.4.1.1", "[See section 4.1.1 of ZQD-9.]", errmes);
    termination::error_stop("KXTARSZ", "E-One array too large", termination::et_message);
    platform::end_process(1);
}

void kxcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, platform::ftext& errmes)
{
    size = element_count(describe("KXCVSIZI8", csvctp, csvcno), errmes);
}

void kxcvsizbytes(std::string_view csvctp, std::int32_t csvcno, std::int64_t& sizebytes, platform::ftext& errmes)
{
    const subject s = describe("KXCVSIZBYTES", csvctp, csvcno);
    const std::int64_t count = element_count(s, errmes);
    // Variables keep this width; only coefficients have a type letter that can change it.
    std::int64_t width = 4;
    if (s.coefficient) {
        switch (coefficient_type(s)) {
        case 'r': width = kxbas1::usedoublec ? 8 : 4; break;
        case 'i': width = 4; break;
        // One byte, because element_count has already multiplied by the string length.
        case 's': width = 1; break;
        default:
            internal_error("KXCVSIZBYTES", std::string("E-Unexpected CSTP: ") + coefficient_type(s));
        }
    }
    // Checked again because a count that fits 8 bytes may no longer do so after the multiplication
    // by the width.
    sizebytes = checked_product(count, width, s, errmes);
}

void kxcvsiz(std::string_view csvctp, std::int32_t csvcno, std::int32_t& size, platform::ftext& errmes)
{
    const subject s = describe("KXCVSIZ", csvctp, csvcno);
    // May have wrapped at this point. Coefficients and variables of the statuses named below are
    // then checked; for other variables the low 32 bits are the result, and kxcvsizi8 gives the
    // exact count.
    size = low_32_bit_product(s.set_sizes);
    if (s.coefficient) {
        check_with_kxtarsz(s, size, errmes);
        if (coefficient_type(s) == 's') {
            // The product of two 4-byte numbers always fits 8 bytes, so it can be tested before
            // narrowing. A size of 100000000 with a string length of 30 gives 3000000000 and is
            // refused.
            const std::int64_t chars = static_cast<std::int64_t>(size) * k::cschlen(s.number);
            if (chars > INT32_MAX || chars < INT32_MIN) kxtarsz_refuse(s.description, errmes);
            size = static_cast<std::int32_t>(chars);
        }
        return;
    }
    const char status = k::vcstat(s.number);
    if (status == 'b' || status == 'c' || status == 'B') check_with_kxtarsz(s, size, errmes);
}

void kxtarsz(std::int32_t ndim, std::span<const std::int32_t> dimsizes, std::string_view arraydescstring,
             std::int32_t& totalsize, platform::ftext& errmes)
{
    const std::int32_t maxint = max_int(errmes);
    if (ndim > static_cast<std::int32_t>(dimsizes.size()))
        internal_error("KXTARSZ", "E-More dimensions than dimension sizes");
    // The product is kept twice: total wraps at 32 bits and becomes the result, while product
    // keeps the true magnitude. With ndim 0 the loop does not run and the size is 1.
    std::uint32_t total = 1;
    double product = 1.0;
    bool too_large = false;
    for (std::int32_t i = 0; i < ndim && !too_large; ++i) {
        const std::int32_t d = dimsizes[static_cast<std::size_t>(i)];
        total *= static_cast<std::uint32_t>(d);
        product *= d;
        // A product from 2147483648 to 4294967295 sets the top bit and shows as negative, as 50000
        // x 50000 does. The loop ends at once, before another factor could wrap it back to a
        // positive value.
        too_large = static_cast<std::int32_t>(total) < 0;
    }
    // The limit is formed in 4-byte reals, as the check has always done.
    const float limit = static_cast<float>(maxint) * 1.01f;
    // The second test catches products that wrapped without turning negative: 65536 x 65536 leaves
    // 0 in total but 4294967296 in product. The 1 percent margin keeps rounding in the 4-byte real
    // from refusing a size that fits; what lies between is caught by the sign test.
    if (too_large || product > limit) {
        totalsize = 0;
        kxtarsz_refuse(arraydescstring, errmes);
    }
    totalsize = static_cast<std::int32_t>(total);
}

void kxtarsz2(std::string_view csvctp, std::int32_t csvcno, platform::ftext& errmes)
{
    const subject s = describe("KXTARSZ2", csvctp, csvcno);
    char letter = 'r';
    if (s.coefficient) {
        switch (coefficient_type(s)) {
        case 'r': letter = kxbas1::usedoublec ? 'd' : 'r'; break;
        case 'i': letter = 'i'; break;
        case 's': letter = 'c'; break;
        default:
            internal_error("KXTARSZ2", std::string("E-Unexpected CSTP: ") + coefficient_type(s));
        }
    }
    std::int64_t bytes = 0;
    // A byte size that does not fit 8 bytes is already refused inside this call, before the
    // compiler's limit is looked at.
    kxcvsizbytes(csvctp, csvcno, bytes, errmes);
    bool toobig = false;
    std::int64_t limit = 0;
    zqtoobigtoa(bytes, std::string_view(&letter, 1), toobig, limit, errmes);
    if (!toobig) return;
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("\\\\n %% The array for " + s.description + " has size " + std::to_string(bytes) +
                                      " bytes. The current\\\\n   compiler does not allow arrays larger than " +
                                      std::to_string(limit) + " bytes."));
    termination::error_stop("KXTARSZ2", "E-One array too large", termination::et_message);
    platform::end_process(1);
}

void zqtoobigtoa(std::int64_t totalsizebytes, std::string_view, bool& sizetoobig, std::int64_t& maxsizeallowed,
                 platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQTooBigToA");
    // Zero means that no limit applies; sizetoobig then stays false whatever the size.
    maxsizeallowed = 0;
    sizetoobig = false;
    platform::ftext compiler(6);
    zqccmp(compiler, errmes);
    const std::string_view name = compiler.full();
    // The names are compared at the full 6 characters, so the trailing blanks matter.
    if (name == "LF95  " || name == "IF32  " || name == "GF32  ") {
        maxsizeallowed = 1800000000;
        // A size of exactly 1800000000 bytes is still accepted.
        sizetoobig = totalsizebytes > maxsizeallowed;
    }
}
