// Opening a file by its full name on a unit from the unit table, by a
// status word ("old", "new", "wro", "nwk") and a type word ("header",
// "formatted", "unformatted", "print"): replacing or proving new files,
// retrying, recognising and indexing header-array files, converting or
// refusing foreign binary layouts, reading the creation information of old
// files, registering the file with "keep" and explaining a failure.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "platform/units.h"

// Failure details of the last opseq, for opsfpn's explanation.
struct oseq_record {
    // 0 none; 1 an old or "wro" file not confirmed open (or its rewind or
    // intermediate close failed); 3 the test record or another unit's close
    // failed; 4 the old file does not exist; 22 a foreign binary layout;
    // 5 a new file whose name this program holds open for reading.
    std::int32_t omess = 0;
    std::int32_t openiostat = 0;
    bool openiostatset = false;
    bool inqerr = false;
};
extern oseq_record oseq;

// The names of the last opsfpn: the name opened (the caller's, or a
// converted copy's) and the caller's name.
struct zqcvnm_record {
    char convch = 'n';
    platform::ftext convnm{512};
    platform::ftext convor{512};
};
extern zqcvnm_record zqcvnm;

// The entry the system uses. dsrecl: desired record length of a formatted
// file (0 or less for none); acrecl: the one used.
void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes);
// opsfpn without a record length.
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            platform::ftext& errmes);
// The open itself, by status and form ("formatted", "unformatted", "stream").
void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes);
// opseq for a converted copy held open since it was written: the unit takes
// over that handle, for reading, in the form "stream" or "unformatted",
// instead of opening the copy's name again; registered like any open.
void opseq_held(std::int32_t unit, platform::units::held_file& copy, std::string_view form, bool& openok,
                platform::ftext& errmes);
// Explains a failed open that ran out of file handles (only under LF90).
void opnofh(std::string_view fname, std::int32_t flen, std::int32_t iostat, platform::ftext& errmes);
// Marks the unit as header-array when the file's storage-form marker says "ha".
void setishaifmaybe(std::int32_t thisunit, std::string_view thisfilename, platform::ftext& errmes);
