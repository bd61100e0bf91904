// Stand-ins for routines that only the model compiler provides: each reports
// that it should not be called here and returns an error text
// ("E-Routine should not be called"); it reads none of its other arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Declares routines that keep their full argument lists, so callers compile and link unchanged,
// although each body only reports an error. The one argument a body uses is errmes, which comes
// last in every list. Output arguments passed by reference keep the values they had before the
// call. A caller must therefore look at errmes before it uses any other result.
void krcdfa(std::int32_t csno, std::int32_t igno, bool fstasl, platform::ftext& errmes);
void krcdsc(platform::ftext& errmes);
void krsaor(std::int32_t setno, std::int32_t exsetn, std::int32_t offset, std::int32_t indno, std::int32_t infun,
            std::int32_t rdlno, std::int32_t sttok, std::int32_t mmnst, std::span<const std::int32_t> stiscn,
            std::span<const std::int32_t> stiecn, std::span<const std::int32_t> stisin,
            std::span<const std::int32_t> stiein, std::span<const char> stelst, std::span<const std::int32_t> stadd,
            std::span<const std::int32_t> stszub, std::span<const platform::ftext> stnam, std::int32_t eltun,
            std::int32_t mmstel, std::span<const platform::ftext> setelt, std::int32_t mmnin,
            std::span<const platform::ftext> innam, platform::ftext& errmes);
void krscvi(std::int32_t tstval, std::int32_t mmntp, std::int32_t tppos, std::span<const std::int32_t> tpcsip,
            std::span<const std::int32_t> tpncsi, std::int32_t dcsi, std::string_view dname,
            std::span<const std::int32_t> tpcsi, platform::ftext& errmes);
void krsel(std::int32_t lineno, std::string_view line, platform::ftext& errmes);
// eof is left as it was, so a loop that waits for it alone would not end; it must also stop on
// errmes.
void krsesc(bool echo, bool& eof, platform::ftext& errmes);
void krsgnl(std::int32_t& lstlno, bool echo, bool& eof, platform::ftext& line, std::int32_t& length,
            platform::ftext& errmes);
// type, sttok, token and ltoken are outputs by their reference types, but none is written; values
// from an earlier call would still stand there.
void krsgnt(bool echo, char& type, std::int32_t& sttok, platform::ftext& token, std::int32_t& ltoken,
            platform::ftext& errmes);
void krsgsc(std::string_view chstr, bool echo, bool mlkahd, bool& eof, platform::ftext& chfnd, platform::ftext& errmes);
void krsme(std::int32_t selno, std::int32_t secpos, platform::ftext& errmes);
void krsse(std::int32_t selno, std::int32_t secpos, platform::ftext& errmes);
void krssnm(std::int32_t selno, std::int32_t secpos, platform::ftext& errmes);
// Here stpos is a reference, while krtmo takes it by value; neither function changes it or nrec.
void krttk9(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<const platform::ftext> array,
            std::int32_t& stpos, platform::ftext& tktp, std::int32_t& tkint, platform::ftext& tkchar,
            std::int32_t& nrec, platform::ftext& errmes);
// The signature has to stay assignable to the krcnsi entry of core's table, which base_install
// fills.
void krcnsi(platform::ftext& errmes);
void krincp(std::int32_t testva, std::int32_t parval, std::string_view parnam, platform::ftext& errmes);
void krtmo(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<const platform::ftext> array,
           std::int32_t stpos, std::int32_t mapno, std::int32_t mapos, std::int32_t& nrec, platform::ftext& errmes);
