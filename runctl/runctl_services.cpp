/*
 * Forwards each run-control service through one file-wide table of function pointers. install
 * fills the table, and each forwarder then fetches its pointer through entry and passes its
 * arguments on unchanged. Results come back through the reference arguments, errmes among them
 * where the service has one.
 */
#include "runctl/runctl_services.h"

#include "core/service_table.h"

namespace runctl_services {

namespace {

// Its entries are null by constant initialization, so an install made while other statics are
// being set up is not overwritten later.
table services;

// Function is deduced from the table field, so each call is checked against that field's
// signature. The name is a separate string that must be kept in step by hand.
template <class Function>
Function* entry(Function* function, std::string_view name)
{
    return service_table::entry(function, "RUNCTL_SERVICES", "Run-control", name);
}

}  // namespace

// Copies the pointers, so the caller's table need not outlive the call, and later changes to it
// have no effect here.
void install(const table& installed) { services = installed; }

void clseq(std::int32_t unit, std::string_view status, ftext& errmes)
{
    // The pointer is tested before use, here and in every forwarder below; on null nothing is
    // called and the reference arguments keep their values.
    if (auto* call = entry(services.clseq, "clseq")) call(unit, status, errmes);
}
void zqrew(std::int32_t un, ftext& errmes)
{
    if (auto* call = entry(services.zqrew, "zqrew")) call(un, errmes);
}
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, ftext& errmes)
{
    if (auto* call = entry(services.opflpn, "opflpn")) call(unit, fname, status, ftype, openok, errmes);
}
void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, ftext& fname, bool& openok,
            ftext& errmes)
{
    // Here fname comes after ftype and can be changed by the service, while opflpn takes it second
    // and read-only.
    if (auto* call = entry(services.opfile, "opfile")) call(unit, status, ftype, fname, openok, errmes);
}
void zqunit(std::string_view action, std::int32_t& lunit, ftext& errmes)
{
    if (auto* call = entry(services.zqunit, "zqunit")) call(action, lunit, errmes);
}
void zqsuf(std::string_view code, ftext& suffix, std::int32_t& lsuf, ftext& errmes)
{
    if (auto* call = entry(services.zqsuf, "zqsuf")) call(code, suffix, lsuf, errmes);
}
void zqcfe(std::string_view origfn, std::string_view newsuf, ftext& newfn, ftext& errmes)
{
    if (auto* call = entry(services.zqcfe, "zqcfe")) call(origfn, newsuf, newfn, errmes);
}
void zqtmn2(std::string_view suffix, std::string_view nothis, ftext& fname, ftext& errmes)
{
    if (auto* call = entry(services.zqtmn2, "zqtmn2")) call(suffix, nothis, fname, errmes);
}
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes)
{
    if (auto* call = entry(services.zqiefn, "zqiefn")) call(outun, filun, mes, errmes);
}
void reset_file_names()
{
    if (auto* call = entry(services.reset_file_names, "reset_file_names")) call();
}
void zqfnrp(std::string_view fldesc, std::int32_t flunit, ftext& errmes)
{
    if (auto* call = entry(services.zqfnrp, "zqfnrp")) call(fldesc, flunit, errmes);
}
void zqlfrp(ftext& errmes)
{
    if (auto* call = entry(services.zqlfrp, "zqlfrp")) call(errmes);
}
void zqbnf1(std::string_view key, std::int32_t& value, ftext& errmes)
{
    if (auto* call = entry(services.zqbnf1, "zqbnf1")) call(key, value, errmes);
}
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll, std::int32_t lhmargin1,
               ftext& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, ftext& manrefmess2,
               std::int32_t& lenmanrefmess2, ftext& errmes)
{
    // reqmaxll and lhmargin1 are neighbours of the same type, so swapping them would still
    // compile; keep the table's order.
    if (auto* call = entry(services.manrefr2l, "manrefr2l"))
        call(manrefid, oldmess, reqmaxll, lhmargin1, manrefmess1, lenmanrefmess1, lhmargin2, manrefmess2,
             lenmanrefmess2, errmes);
}
void clear_debug_flags()
{
    if (auto* call = entry(services.clear_debug_flags, "clear_debug_flags")) call();
}

}  // namespace runctl_services
