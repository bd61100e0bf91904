// The elements of a solution file's sets: their status ('k' names known, 'u'
// unknown), the position of each set's first name and the names themselves,
// from one header "STEL" or ("4b") one header per set, E001 to E999.
#pragma once

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

// Fills m.stelst and m.elad (capacity mmnst, named "MMNST") for the numst
// sets of sizes ssz, and m.stel (12 characters, capacity mmel, named "MMEL")
// with sizestel names; eladfound: elad was read, not computed; stelav: the
// element information is complete. A form other than "ha" and "4b" leaves
// it incomplete.
//
// Classic arguments, in their classic order, and what carries each now:
//   lunit knowreadtype readtype      file (unit and form)
//   mmnst dname                      m.mmnst, named "MMNST"
//   numst stsz                       m.numst, m.ssz
//   elad eladfound avail stelst      m.elad, m.eladfound, m.stelav, m.stelst
//   mmel dname2                      m.mmel, named "MMEL"
//   stel sizestel                    m.stel, m.sizestel
//   errmes                           errmes
void rdste2(const sl4_file::handle& file, sl4_model::model& m, platform::ftext& errmes);
