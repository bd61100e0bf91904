/*
 * Runs the library's readers over a solution file and gathers what they return into one
 * expected_tables. The work goes in three steps that share a reader_state: the size pass, then the
 * variables, then the sets and subsets. The order matters, because the later steps size their
 * tables from the counts of the first and check what they read against them. A separate pair of
 * functions turns the tables and the reader flags into text.
 */
#include "description_reading.h"

#include <algorithm>
#include <limits>
#include <span>
#include <sstream>
#include <vector>

#include "core/termination.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/marker_headers.h"
#include "har/seq_records.h"
#include "platform/ftext.h"
#include "solution/model/avsl.h"
#include "solution/model/check_model_tables.h"
#include "solution/model/rdneqsl.h"
#include "solution/model/rdssmp.h"
#include "solution/model/rdste2.h"
#include "solution/model/rdsts.h"
#include "solution/model/rdvcal.h"
#include "solution/model/rdvcst.h"
#include "solution/model/rdvctp.h"
#include "solution/model/rdvars.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

namespace solution_fixture {

namespace {

using platform::ftext;

// n is cast to an unsigned size, so it must not be negative; the callers here raise it to at least
// 1 first.
std::vector<ftext> texts(std::int32_t n, std::size_t length)
{
    return std::vector<ftext>(static_cast<std::size_t>(n), ftext(length));
}

// A stop of the main program's own, for what it checks between the readers.
[[noreturn]] void program_stop(const std::string& message) { seq_records::stop("RAVLIN", message, termination::et_message); }

// given: the form the caller gives; file: what the readers take, given or
// (when the caller does not know it, know false) the file's own marker. avsl
// always takes the form given.
struct reader_state {
    // When true, file is simply a copy of given; when false, file comes from sl4_file::open.
    bool know = true;
    sl4_file::handle given;
    sl4_file::handle file;
    ftext errmes{80};
    reader_flags flags;
};

// Must run before the other two steps: nvar, nvarstn, numst, numstel, numss and nssmp found here
// become their table capacities.
void read_sizes(reader_state& s, expected_tables& t)
{
    rdneqsl(s.file, t.nvar, t.nvarstn, t.maxncp, t.stav, t.numst, t.numstel, t.stelav, t.vcalav, t.ssinav, t.numss,
            t.nssmp, s.errmes);
    // The reader fills a fixed 4-character buffer, while the tables hold a string, hence the copy
    // after the call.
    ftext lvhead(4);
    avsl(s.given, t.ind, t.cum, t.sub, t.arelev, t.lv61, lvhead, t.nsubto, t.nlevelssolutions,
         t.totcumretendog, s.errmes);
    t.lvhead = lvhead.full();
}

void read_variables(reader_state& s, expected_tables& t)
{
    // A model without variables or arguments still gets tables of one entry, so the readers are
    // never handed an empty one.
    const std::int32_t mmtvec = std::max(t.nvar, 1);
    const std::int32_t dvcstn = std::max(t.nvarstn, 1);
    std::vector<ftext> var = texts(mmtvec, 15);
    // vcnind(vectle) copies a vector that is still all zeros, which gives it the same length.
    std::vector<std::int32_t> vectle(static_cast<std::size_t>(mmtvec)), vcnind(vectle), vcstn(static_cast<std::size_t>(dvcstn));
    std::vector<ftext> vclb = texts(mmtvec, 80);
    std::int32_t mmaxle = 0;
    rdvars(s.file, mmtvec, "MMTVEC", mmaxle, t.nvar, var, vectle, s.errmes);
    std::int32_t numvc = 0;
    // A reference, so the reader's answer lands in the shared flags, where read_sets finds it for
    // check_model_tables.
    bool& avail = s.flags.vcal_avail;
    rdvcal(s.file, mmtvec, "MMTVEC", numvc, avail, vcnind, dvcstn, "DVCSTN", vcstn, vclb, s.errmes);
    t.var = first_texts(var, t.nvar);
    t.vectle = first(vectle, t.nvar);
    // Counts from a damaged file can add up past the 4-byte range: sum in 8 bytes and stop there.
    std::int64_t ncol = 0;
    for (const std::int32_t n : t.vectle) ncol += n;
    // Two variables of 2000000000 components each give 4000000000, which the 8-byte sum holds and
    // a 4-byte ncol cannot. The test has to come before the cast.
    if (ncol > std::numeric_limits<std::int32_t>::max())
        program_stop("E-The component counts of the variables add up to more than 2147483647");
    t.ncol = static_cast<std::int32_t>(ncol);
    if (avail) {
        t.vcnind = first(vcnind, numvc);
        t.vclb = first_texts(vclb, numvc);
        // vcstnp is the 1-based place in vcstn where each variable's arguments start. With vcnind
        // {2, 0, 1} it becomes {1, 3, 3}: a variable without arguments shares the start of the
        // next one. next ends at 4, so 3 entries must have been counted by the size pass.
        std::int32_t next = 1;
        t.vcstnp.clear();
        for (const std::int32_t n : t.vcnind) {
            t.vcstnp.push_back(next);
            next += n;
        }
        if (next - 1 != t.nvarstn) program_stop("E-Argument entries differ from the size pass");
        t.vcstn = first(vcstn, next - 1);
    }
    std::vector<char> vctp(static_cast<std::size_t>(mmtvec), ' '), vcstat(vctp);
    rdvctp(s.file, t.nvar, vctp, s.flags.vctp_found, s.errmes);
    // Without the header vctp stays empty, whereas vcstat below gets one '?' per variable, so a
    // missing status can be told from one that was read.
    t.vctp = s.flags.vctp_found ? letters(vctp, t.nvar) : std::string();
    rdvcst(s.file, t.nvar, vcstat, s.flags.vcst_found, s.errmes);
    t.vcstat = s.flags.vcst_found ? letters(vcstat, t.nvar) : std::string(static_cast<std::size_t>(t.nvar), '?');
}

// var repeats t.var as fixed-length texts, the shape check_model_tables takes.
void read_sets(reader_state& s, expected_tables& t, const std::vector<ftext>& var)
{
    // One entry more than the size pass counted, and never less than one: 5 sets give 6, and 0 or
    // a negative count gives 1.
    const std::int32_t mmnst = std::max(t.numst, 0) + 1;
    const std::int32_t mmel = std::max(t.numstel, 0) + 1;
    std::vector<ftext> stnam = texts(mmnst, 12), stlb = texts(mmnst, 80), stel = texts(mmel, 12);
    std::vector<std::int32_t> ssz(static_cast<std::size_t>(mmnst)), elad(ssz);
    std::vector<char> stelst(static_cast<std::size_t>(mmnst), ' '), sttp(stelst);
    // Filled by rdsts and used for all cuts by set below; t.numst keeps the size pass's own count.
    std::int32_t numst = 0;
    rdsts(s.file, mmnst, "MMNST", s.flags.sets_avail, numst, stnam, ssz, stlb, s.errmes);
    t.stnam = first_texts(stnam, numst);
    t.stlb = first_texts(stlb, numst);
    t.ssz = first(ssz, numst);
    bool& elements = s.flags.elements_avail;
    // rdste2 works on a model record rather than on separate tables. The set sizes go in after
    // rdsts has filled them, and elad, stelst and stel are copied back out afterwards.
    sl4_model::model m;
    m.mmnst = mmnst;
    m.numst = numst;
    m.ssz = ssz;
    m.elad = elad;
    m.stelst = stelst;
    m.mmel = mmel;
    m.stel = stel;
    rdste2(s.file, m, s.errmes);
    t.eladfound = m.eladfound;
    elements = m.stelav;
    t.sizestel = m.sizestel;
    elad = m.elad;
    stelst = m.stelst;
    stel = m.stel;
    // Compared only when element names are available; otherwise a differing count is no reason to
    // stop.
    if (elements && t.sizestel != t.numstel) program_stop("E-Element names differ from the size pass");
    // A length of 0 leaves stelst and elad empty when there are no element names.
    t.stelst = letters(stelst, elements ? numst : 0);
    t.elad = first(elad, elements ? numst : 0);
    t.stel = first_texts(stel, t.sizestel);
    // numss is -1 without subset headers; the tables then still have one entry, and the cuts below
    // give empty lists because first raises a negative length to 0.
    const std::int32_t mmnss = std::max(t.numss, 1);
    const std::int32_t dssmp = std::max(t.nssmp, 1);
    std::vector<std::int32_t> ssltsn(static_cast<std::size_t>(mmnss)), ssbgsn(ssltsn), ssios(ssltsn), ssmpst(ssltsn);
    std::vector<std::int32_t> ssmp(static_cast<std::size_t>(dssmp));
    rdssmp(s.file, s.flags.ssmp_avail, {mmnss, "MMNSS", t.numss, ssltsn, ssbgsn, ssios, ssmpst}, numst,
           {sttp, mmnst, "MMNST"}, t.nssmp, {ssmp, dssmp, "DSSMP"}, s.errmes);
    t.sttp = letters(sttp, numst);
    for (auto [to, from] : {std::pair{&t.ssltsn, &ssltsn}, {&t.ssbgsn, &ssbgsn}, {&t.ssios, &ssios}, {&t.ssmpst, &ssmpst}})
        *to = first(*from, t.numss);
    t.ssmp = first(ssmp, t.nssmp);
    // As the main program holds them: tables of the capacities the size pass gave.
    std::vector<std::int32_t> vcnind = t.vcnind;
    // t.vcnind is empty when rdvcal found nothing. Zeros fill it up to one entry per variable, so
    // 6 variables give six zeros.
    vcnind.resize(static_cast<std::size_t>(std::max(t.nvar, 0)), 0);
    check_model_tables(t.nvar, var, t.vectle, vcnind, s.flags.vcal_avail, t.vcstn, s.flags.sets_avail, numst, ssz,
                       s.errmes);
}

template <class T>
void put(std::ostringstream& out, const char* name, const std::vector<T>& v)
{
    out << name << '=';
    for (std::size_t k = 0; k < v.size(); ++k) out << (k > 0 ? "," : "") << v[k];
    out << '\n';
}

// Joined by '|' rather than a comma, with the trailing padding of the fixed-length texts removed.
void put_texts(std::ostringstream& out, const char* name, const std::vector<std::string>& v)
{
    out << name << '=';
    for (std::size_t k = 0; k < v.size(); ++k) out << (k > 0 ? "|" : "") << platform::ftext::trim_right(v[k]);
    out << '\n';
}

}  // namespace

// A negative n gives an empty list, since the loop does not start.
std::vector<std::string> first_texts(const std::vector<ftext>& from, std::int32_t n)
{
    std::vector<std::string> out;
    for (std::int32_t k = 0; k < n; ++k) out.emplace_back(from[static_cast<std::size_t>(k)].full());
    return out;
}

std::string letters(const std::vector<char>& from, std::int32_t n)
{
    return std::string(from.begin(), from.begin() + std::max(n, 0));
}

// Opens the file on a new unit, settles the two handles, runs the three steps in order and closes
// the unit. A caller can therefore open the same path again afterwards, as read_results does.
expected_tables read_description(const std::filesystem::path& path, bool knowreadtype, const std::string& readtype,
                                 reader_flags* flags)
{
    reader_state s;
    s.know = knowreadtype;
    std::int32_t unit = 0;
    zqunit("new", unit, s.errmes);
    bool openok = false;
    opflpn(unit, path.string(), "old", "unformatted", openok, s.errmes);
    if (!openok) program_stop("E-Cannot open the solution file");
    ftext form(2);
    zqflwt("rd", unit, form, s.errmes);
    // A non-empty readtype wins over the form the file reports, which lets a test hand the readers
    // a form that does not match the file.
    s.given = sl4_file::with_form(unit, readtype.empty() ? std::string(form.full()) : readtype);
    s.file = s.know ? s.given : sl4_file::open(unit);
    expected_tables t;
    read_sizes(s, t);
    read_variables(s, t);
    std::vector<ftext> var;
    for (const std::string& name : t.var) var.emplace_back(15, name);
    read_sets(s, t, var);
    clseq(unit, "keep", s.errmes);
    // Copied only once all readers have come back, so the caller's record is not filled step by
    // step.
    if (flags != nullptr) *flags = s.flags;
    return t;
}

// The flags print as 0 or 1, all on one line.
std::string describe(const reader_flags& f)
{
    std::ostringstream out;
    out << "rdvcal.avail=" << f.vcal_avail << " rdvctp.found=" << f.vctp_found << " rdvcst.found=" << f.vcst_found
        << " rdsts.avail=" << f.sets_avail << " rdste2.avail=" << f.elements_avail << " rdssmp.ssmpav=" << f.ssmp_avail
        << '\n';
    return out.str();
}

// Lists keep the order of the file, and an empty one still prints its name and '=', so two texts
// can be compared line by line.
std::string describe(const expected_tables& t)
{
    std::ostringstream out;
    out << "nvar=" << t.nvar << " nvarstn=" << t.nvarstn << " maxncp=" << t.maxncp << " stav=" << t.stav
        << " numst=" << t.numst << " numstel=" << t.numstel << " stelav=" << t.stelav << " vcalav=" << t.vcalav
        << " ssinav=" << t.ssinav << " numss=" << t.numss << " nssmp=" << t.nssmp << '\n';
    out << "ind=" << t.ind << " cum=" << t.cum << " sub=" << t.sub << " arelev=" << t.arelev << " lv61=" << t.lv61
        << " lvhead=" << t.lvhead << " nsubto=" << t.nsubto << " nlevelssolutions=" << t.nlevelssolutions
        << " totcumretendog=" << t.totcumretendog << '\n';
    put_texts(out, "var", t.var);
    put(out, "vectle", t.vectle);
    put(out, "vcnind", t.vcnind);
    put(out, "vcstn", t.vcstn);
    put(out, "vcstnp", t.vcstnp);
    put_texts(out, "vclb", t.vclb);
    out << "vctp=" << t.vctp << "\nvcstat=" << t.vcstat << '\n';
    put_texts(out, "stnam", t.stnam);
    put(out, "ssz", t.ssz);
    put_texts(out, "stlb", t.stlb);
    out << "stelst=" << t.stelst << " eladfound=" << t.eladfound << " sizestel=" << t.sizestel << '\n';
    put(out, "elad", t.elad);
    put_texts(out, "stel", t.stel);
    out << "sttp=" << t.sttp << '\n';
    put(out, "ssltsn", t.ssltsn);
    put(out, "ssbgsn", t.ssbgsn);
    put(out, "ssios", t.ssios);
    put(out, "ssmpst", t.ssmpst);
    put(out, "ssmp", t.ssmp);
    return out.str();
}

}  // namespace solution_fixture
