// The option routine of a conversion and its menu. Without program words on
// the command line, rvcop shows one menu of the library's basic options and
// the program's own options, reads selections ("code"), deselections
// ("-code") and help requests ("?code", "??") until an empty line, asks the
// separator and description-file questions some options need, and hands
// back the settings. With everything on the command line it asks nothing and
// hands back the start values.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// The settings rvcop hands back, in the caller's variables; desuni and
// datsep are left as the caller had them (only DES and the separator
// question set them).
struct chosen_options {
    bool& dodes;
    std::int32_t& desuni;
    bool& dovai;
    platform::ftext& dftopt;
    char& datsep;
    bool& neltx;
    bool& wrsli;
    bool& sss;
    bool& shk;
    platform::ftext& uwhich;
    bool& shsep;
    bool& hapsss;
    bool& ismore;
    bool& shortsse;
    bool& chrespcifchvar;
};

// Classic arguments, in their classic order, and what carries each now:
//   alluserinputoncommandline             alluserinputoncommandline
//   dodes desuni dovai dftopt datsep      chosen
//   prognv                                prognv
//   neltx wrsli sss shk uwhich shsep
//   hapsss ismore shortsse chrespcifchvar chosen
//   errmes                                errmes
void rvcop(bool alluserinputoncommandline, std::string_view prognv, const chosen_options& chosen,
           platform::ftext& errmes);

// The basic options in effect, as the library's menu shows them.
struct basic_marks {
    bool tbat;
    bool tbpr;
    const platform::ftext& tsti;
    bool tsif;
    bool tlog;
};

// The program options in effect, each marked "-->" on the menu.
struct program_marks {
    bool tdes, tvai, tsir, tsic, tss, tsse, tses, tnel, tsss, tshk, tsep, thss, tpcl;
};

// Draws the menu: the basic options above, the ten lines of program options
// with "-->" on those in effect, the instructions below. Reads nothing.
//
// Classic arguments, in their classic order, and what carries each now:
//   tbat tbpr tsti tsif tlog              basic
//   tdes tvai tsir tsic tss tsse tses tnel
//   tsss tshk tsep thss tpcl              marks
//   errmes                                errmes
void rvdop(const basic_marks& basic, const program_marks& marks, platform::ftext& errmes);
