// The experiment a solution file describes, read before its results: the
// model's identity, the verbal description, the variables, the original
// closure, the shocks, the value of U, which results exist ("CINA") and the
// lists of retained components.
#pragma once

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

// Reads and shows (on the terminal and log) the model identity, the
// description and U; fills the variables (nvar, var, vectle components
// each), the lists orex, ornd, shck with the shock values, CINA's two
// letters as read (cumans, indivc), and cmnd (unless the first letter counts
// as 'n': anything but 'y', 'b' or 's') and inex, innd (when the second
// letter is 'y'). Lists not read keep counts and totals 0. Capacities:
// mmtvec the per-variable vectors, mmaxle the components of one variable,
// mmaxli each flat list, mmaxsh the shocks, mmaxnu the description lines;
// checks name them "MMTVEC", "MMAXLI" and "MMAXSH". Failures stop the run.
// Does not push its name.
//
// Classic arguments, in their classic order, and what carries each now:
//   sl4uni readtype                  file (unit and form)
//   model versio modeli              m.model, m.versio, m.modeli
//   mmdesc numdes desc               m.mmaxnu, m.numdes, m.desc
//   mmvnme name1                     m.mmtvec, named "MMTVEC"
//   nvar var ncp                     m.nvar, m.var, m.vectle
//   mmlvec name2                     m.mmaxle (name2 was not used)
//   mmlist name3                     m.mmaxli, named "MMAXLI"
//   orexco torexl orexli             m.orex (count, total, list)
//   orendc torend orendl             m.ornd
//   shockc tshlis shockl             m.shck
//   iexcom totiex iexlis             m.inex
//   iendco totien iendli             m.innd
//   cendco totcen cendli             m.cmnd
//   mmshck name4                     m.mmaxsh, named "MMAXSH"
//   totsho shock                     m.tshock, m.shock
//   cumans indivc uvalue             m.cumans, m.indivc, m.uvalue
//   errmes                           errmes
void rdtsl4(const sl4_file::handle& file, sl4_model::model& m, platform::ftext& errmes);

// Reads the shocked components ("SHCK") into m.shck and their values into
// m.shock (m.tshock of them), one per shocked component in list order
// ("SHOC" in "ha", the array after the "SHCK" arrays in "4b"); more shocks
// than mmaxsh stop the run with "E-TSHOCK not large enough" before any value
// is read. The values are read into the smaller of mmaxsh and m.shock's size
// (a table sized from the values on file may be shorter than its capacity).
// Classic arguments: sl4uni readtype (file), nvar ncp (m.nvar,
// m.vectle), mmlist name3 (m.mmaxli, "MMAXLI"), mmshck name4 (m.mmaxsh,
// "MMAXSH"), shockc shockl tshlis (m.shck), totsho shock (m.tshock,
// m.shock), errmes.
void getshockinfo(const sl4_file::handle& file, sl4_model::model& m, platform::ftext& errmes);
