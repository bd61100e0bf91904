/*
 * Gives each routine declared in the header a body that only reports the call as an error. Every
 * function passes its own name and the caller's errmes to not_here, which makes the report and
 * then the error-return line. Control comes back to the caller as from an ordinary failed routine,
 * so the caller has to test errmes.
 */
#include "modelgen/krgdum.h"

#include "core/termination_reports.h"

namespace {

// Every stub: the "should not be called" report, the error text, and the
// error-return line under its 6-character name.
void not_here(std::string_view name, platform::ftext& errmes)
{
    // Comes first because it is the call that receives errmes; peret gets the name alone.
    zqncal(name, errmes);
    peret(name);
}

}  // namespace

void krcdfa(std::int32_t, std::int32_t, bool, platform::ftext& errmes) { not_here("KRCDFA", errmes); }

void krcdsc(platform::ftext& errmes) { not_here("KRCDSC", errmes); }

void krsaor(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
            std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const char>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const platform::ftext>, std::int32_t, std::int32_t,
            std::span<const platform::ftext>, std::int32_t, std::span<const platform::ftext>, platform::ftext& errmes)
{
    not_here("KRSAOR", errmes);
}

void krscvi(std::int32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::int32_t, std::string_view, std::span<const std::int32_t>, platform::ftext& errmes)
{
    not_here("KRSCVI", errmes);
}

// The blank after KRSEL brings the name to the six characters the error-return line expects;
// KRSME, KRSSE and KRTMO are padded alike.
void krsel(std::int32_t, std::string_view, platform::ftext& errmes) { not_here("KRSEL ", errmes); }

void krsesc(bool, bool&, platform::ftext& errmes) { not_here("KRSESC", errmes); }

// lstlno, eof, the line and the length are unnamed here and so keep whatever the caller had in
// them.
void krsgnl(std::int32_t&, bool, bool&, platform::ftext&, std::int32_t&, platform::ftext& errmes)
{
    not_here("KRSGNL", errmes);
}

void krsgnt(bool, char&, std::int32_t&, platform::ftext&, std::int32_t&, platform::ftext& errmes)
{
    not_here("KRSGNT", errmes);
}

void krsgsc(std::string_view, bool, bool, bool&, platform::ftext&, platform::ftext& errmes)
{
    not_here("KRSGSC", errmes);
}

void krsme(std::int32_t, std::int32_t, platform::ftext& errmes) { not_here("KRSME ", errmes); }

void krsse(std::int32_t, std::int32_t, platform::ftext& errmes) { not_here("KRSSE ", errmes); }

void krssnm(std::int32_t, std::int32_t, platform::ftext& errmes) { not_here("KRSSNM", errmes); }

void krttk9(std::int32_t, std::int32_t, std::string_view, std::span<const platform::ftext>, std::int32_t&,
            platform::ftext&, std::int32_t&, platform::ftext&, std::int32_t&, platform::ftext& errmes)
{
    not_here("KRTTK9", errmes);
}

// base_install puts this function in core's table, so a call made through that entry ends in this
// report.
void krcnsi(platform::ftext& errmes) { not_here("KRCNSI", errmes); }

void krincp(std::int32_t, std::int32_t, std::string_view, platform::ftext& errmes) { not_here("KRINCP", errmes); }

void krtmo(std::int32_t, std::int32_t, std::string_view, std::span<const platform::ftext>, std::int32_t, std::int32_t,
           std::int32_t, std::int32_t&, platform::ftext& errmes)
{
    not_here("KRTMO ", errmes);
}
