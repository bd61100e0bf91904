/*
 * Keeps a process-wide table of numbered units, each a buffered file with a byte position or one
 * of three console streams, and moves lines, length-framed records, raw bytes and fixed-length
 * records through them. Transfers funnel through on_unit, which finds the unit, checks it, asks
 * the fault hook and then runs the transfer's body. Statuses leave through fail or succeed, which
 * also set the text that iomsg returns. A held_file carries an open file from detach to attach
 * without closing it. Table, lookup shortcut and last message are shared globals, so threads must
 * take turns.
 */
#include "platform/units.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_buffer.h"
#include "platform/io_faults.h"

namespace platform::units {
namespace {

// A console kind is the resting state of its number: open may put a file there, and drop_unit
// gives the console back.
enum class unit_kind { file, console_in, console_out, console_err };

// Versions of the units' contents: every unit made and every write takes the
// next number, so that a version seen once is never seen again on that unit.
std::uint64_t version_counter = 0;
std::uint64_t next_version() { return ++version_counter; }

// One connection. Console kinds leave file null, so functions test is_console or file before they
// use the buffer. dev and ino identify the file itself, whatever path led to it.
struct unit {
    unit_kind kind = unit_kind::file;
    open_spec spec;
    std::unique_ptr<file_buffer> file;
    std::int64_t pos = 0;          // 0-based offset of the next byte
    bool after_end = false;        // an end of file was met by a sequential read
    std::int64_t record_len = 0;   // characters of the formatted record still open
    dev_t dev = 0;
    ino_t ino = 0;
    file_action handle_action = file_action::readwrite;   // what the descriptor was opened for
    std::uint64_t version = next_version();                 // changes at every open and write
};

// Built on first use, with the three console numbers connected from the start. The map keeps a
// unit's address fixed while other numbers come and go; a container that moves its elements would
// break the pointers in found_units.
std::map<int, unit>& table()
{
    static std::map<int, unit> units = [] {
        std::map<int, unit> t;
        t[stdin_unit].kind = unit_kind::console_in;
        t[stdout_unit].kind = unit_kind::console_out;
        t[stderr_unit].kind = unit_kind::console_err;
        return t;
    }();
    return units;
}

std::istream* console_in_stream = nullptr;
std::ostream* console_out_stream = nullptr;
std::ostream* console_err_stream = nullptr;
std::string last_message;
int last_failed_status = 0;

// Records both the message and the status. succeed clears only the message, so last_failed_status
// survives later successes until clear_last_failure resets it.
int fail(int code)
{
    last_message = message_for(code);
    last_failed_status = code;
    return code;
}

int succeed()
{
    last_message.clear();
    return 0;
}

// The units of the numbers below direct_limit once found, by number: a
// transfer of a few bytes costs less than a search of the table, and a run
// moves its bytes through a few units in turn. A node of the table stays
// where it is while its unit is open or opened again; dropping the unit
// clears its place here.
constexpr int direct_limit = 1024;
std::array<unit*, direct_limit> found_units{};

// The place of a unit number in found_units, or nullptr.
unit** found_place(int number)
{
    // Negative numbers and those from 1024 up have no place, and go through the map each time.
    return number >= 0 && number < direct_limit ? &found_units[static_cast<std::size_t>(number)] : nullptr;
}

// The search of the table, kept out of line so that the common call stays short.
[[gnu::noinline]] unit* search_unit(int number, unit** place)
{
    auto& t = table();
    const auto it = t.find(number);
    if (it == t.end()) return nullptr;
    // Only a hit is stored. A number that is not connected keeps nullptr and is searched again
    // next time, so open and attach need not update found_units.
    if (place != nullptr) *place = &it->second;
    return &it->second;
}

unit* find_unit(int number)
{
    unit** place = found_place(number);
    if (place != nullptr && *place != nullptr) return *place;
    return search_unit(number, place);
}

std::string trim_name(std::string_view name)
{
    // Only trailing blanks go. A name made of blanks alone becomes empty, which open_descriptor
    // refuses.
    const auto end = name.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1));
}

bool is_console(const unit& u) { return u.kind != unit_kind::file; }

// What a transfer needs of its unit.
enum class transfer_kind { lines, records, stream, direct };

// Lines run on sequential or stream access; each other kind needs exactly its own access.
int check_access(const unit& u, transfer_kind kind)
{
    const file_access access = u.spec.access;
    switch (kind) {
    case transfer_kind::lines: return access == file_access::direct ? ios_bad_option : 0;
    case transfer_kind::records: return access == file_access::sequential ? 0 : ios_bad_option;
    case transfer_kind::stream: return access == file_access::stream ? 0 : ios_bad_option;
    case transfer_kind::direct: return access == file_access::direct ? 0 : ios_bad_option;
    }
    return 0;
}

// Checks that u may take a transfer of this kind and direction (inline in
// every transfer: a few comparisons, made at every line and record).
[[gnu::always_inline]] inline int check_transfer(const unit& u, transfer_kind kind, bool writing)
{
    if (is_console(u)) {
        if (kind == transfer_kind::direct) return ios_bad_option;
        if (kind != transfer_kind::lines) return ios_wrong_form;
        // Equal values mean the wrong direction: writing to console_in compares true with true,
        // and reading from console_out compares false with false, so both are refused.
        return (u.kind == unit_kind::console_in) == writing ? ios_bad_action : 0;
    }
    const file_form form = kind == transfer_kind::lines ? file_form::formatted : file_form::unformatted;
    // Direct transfers skip the form test because they serve both forms; the form only picks the
    // padding in direct_write.
    if (kind != transfer_kind::direct && u.spec.form != form) return ios_wrong_form;
    if (const int err = check_access(u, kind); err != 0) return err;
    if (writing && u.spec.action == file_action::read) return ios_bad_action;
    if (!writing && u.spec.action == file_action::write) return ios_bad_action;
    return 0;
}

int finish(int err) { return err != 0 ? fail(err) : succeed(); }

// Runs body(unit) when the unit may take the transfer; the status, with its message.
// A transfer of no bytes only moves the position: the fault hook does not count it.
template <class Body>
int on_unit(int number, transfer_kind kind, bool writing, Body body, bool moves_data = true)
{
    unit* u = find_unit(number);
    if (u == nullptr) return fail(ios_not_connected);
    // Comes before the fault hook, so a transfer refused for its form, access or action never
    // reaches the hook.
    if (const int err = check_transfer(*u, kind, writing); err != 0) return fail(err);
    if (moves_data) {
        const auto op = writing ? io_faults::operation::write : io_faults::operation::read;
        if (const int err = io_faults::check(op, number, u->spec.name); err != 0) return fail(err);
    }
    // Taken before the body runs, so a write that fails partway still changes the version and
    // nobody goes on relying on contents read earlier.
    if (writing) u->version = next_version();
    return finish(body(*u));
}

int open_flags(const open_spec& spec)
{
    int flags = O_CLOEXEC;
    switch (spec.action) {
    case file_action::read: flags |= O_RDONLY; break;
    case file_action::write: flags |= O_WRONLY; break;
    case file_action::readwrite: flags |= O_RDWR; break;
    }
    // The status decides about creation. O_EXCL makes the open fail when the name exists, while
    // old adds no flag, so a missing file is an error.
    switch (spec.status) {
    case file_status::old: break;
    case file_status::new_file: flags |= O_CREAT | O_EXCL; break;
    case file_status::replace: flags |= O_CREAT | O_TRUNC; break;
    case file_status::unknown: flags |= O_CREAT; break;
    case file_status::scratch: flags |= O_CREAT | O_EXCL; break;
    }
    // A temporary file must be new whatever its status says, so an existing name is refused and
    // not reused.
    if (spec.temporary) flags |= O_CREAT | O_EXCL;
    return flags;
}

// Makes a scratch file: created exclusively, owner-only, gone from the
// directory at once so that only this handle reaches it.
int open_scratch(int& fd)
{
    const char* dir = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both lead to /tmp.
    std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/scratchXXXXXX";
    // mkostemp writes the chosen name over the six X characters in pattern, which is why the
    // string must be writable and why the unlink below removes the right file.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::unlink(pattern.c_str());
    return 0;
}

int open_descriptor(const open_spec& spec, int& fd)
{
    if (spec.status == file_status::scratch) return open_scratch(fd);
    if (spec.name.empty()) return ios_bad_option;
    // The process umask still takes bits off 0666; 0600 keeps a temporary file to its owner.
    const mode_t mode = spec.temporary ? 0600 : 0666;
    fd = ::open(spec.name.c_str(), open_flags(spec), mode);
    return fd < 0 ? errno : 0;
}

// Compares device and inode, not names, so a second path or a hard link to an open file is found
// too. The given number is left out because its own unit is the one being replaced.
bool same_file_elsewhere(int number, const struct stat& st)
{
    for (const auto& [n, u] : table())
        if (n != number && u.file && u.dev == st.st_dev && u.ino == st.st_ino) return true;
    return false;
}

// A direct unit needs a positive record length, since its offsets are multiples of it and inquire
// divides by it. For other access, zero means that no length is enforced.
int check_spec(const open_spec& spec)
{
    if (spec.access == file_access::direct && spec.recl <= 0) return ios_bad_option;
    if (spec.recl < 0) return ios_bad_option;
    return 0;
}

// Console numbers are not erased but go back to a fresh console unit, assigned into the same map
// node so that a pointer in found_units stays right. For other numbers the cached pointer is
// cleared first, because the erase frees the node.
void drop_unit(int number)
{
    if (number == stdin_unit || number == stdout_unit || number == stderr_unit) {
        unit fresh;
        fresh.kind = number == stdin_unit    ? unit_kind::console_in
                     : number == stdout_unit ? unit_kind::console_out
                                             : unit_kind::console_err;
        table()[number] = std::move(fresh);
        return;
    }
    if (unit** place = found_place(number)) *place = nullptr;
    table().erase(number);
}

// A failing step does not stop the later ones: the file is still removed if asked for, and the
// unit is dropped. The erase in drop_unit can destroy u, so its name and status are used before
// that. The close error takes precedence over the unlink error.
int close_unit(int number, unit& u, close_status how)
{
    if (is_console(u)) return 0;
    const int err = u.file->close();
    // A scratch file lost its directory entry when it was made and has no name kept, so there is
    // nothing left to unlink.
    const bool remove = how == close_status::remove && u.spec.status != file_status::scratch;
    int unlink_err = 0;
    if (remove && ::unlink(u.spec.name.c_str()) != 0) unlink_err = errno;
    drop_unit(number);
    return err != 0 ? err : unlink_err;
}

// Ends a formatted record that write_text left open on a file unit.
int end_open_record(unit& u)
{
    if (u.record_len == 0 || is_console(u)) return 0;
    // Cleared before the write, so a line end that fails is not tried again by the next call.
    u.record_len = 0;
    const char nl = '\n';
    const int err = u.file->write(u.pos, &nl, 1);
    if (err == 0) ++u.pos;
    return err;
}

// Inline where it is called: a line's end is then one byte put in the buffer.
[[gnu::always_inline]] inline int write_sequential(unit& u, const void* data, std::size_t n)
{
    // A sequential write makes its data the last in the file: after a rewind or backspace, what
    // followed is cut off. Stream units keep the bytes beyond the written range. pos moves only
    // when the write succeeds.
    if (u.spec.access == file_access::sequential) u.file->truncate(u.pos);
    const int err = u.file->write(u.pos, data, n);
    if (err == 0) u.pos += static_cast<std::int64_t>(n);
    u.after_end = false;
    return err;
}

}  // namespace

std::string message_for(int code)
{
    switch (code) {
    case ios_ok: return "";
    case ios_end_of_file: return "end-of-file condition occurred";
    case ios_end_of_record: return "end-of-record condition occurred (?nonadvancing read?)";
    case ios_wrong_form: return "Tried formatted or unf read from opposite file type";
    case ios_bad_option: return "Bad value in an open or transfer specification";
    case ios_already_open: return "File already connected to another unit";
    case ios_not_connected: return "Unit is not connected";
    case ios_bad_format: return "Malformed format";
    case ios_bad_action: return "Transfer not allowed by the action of the unit";
    case ios_past_end_of_file: return "Tried to read past end-of-file record";
    case ios_bad_value: return "Bad value during read";
    case ios_value_overflow: return "Value too large for its type during read";
    case ios_allocation: return "Unable to allocate memory";
    case ios_direct_overflow: return "Write exceeds the length of the direct-access record";
    case ios_short_record: return "Attempted to read more data than exists in a record";
    case ios_corrupt_file: return "Unformatted file structure has been corrupted";
    default: break;
    }
    // Positive codes below ios_wrong_form are errno values handed on from the system calls, such
    // as ENOENT from an open of a missing file.
    if (code > 0 && code < ios_wrong_form) return std::strerror(code);
    return "Unknown I/O status " + std::to_string(code);
}

const std::string& iomsg() { return last_message; }
int last_failure() { return last_failed_status; }
void clear_last_failure() { last_failed_status = 0; }

// A null pointer brings back the matching standard stream. The streams are borrowed, so each must
// outlive its use here or be reset first.
void set_console(std::istream* in, std::ostream* out, std::ostream* err)
{
    console_in_stream = in;
    console_out_stream = out;
    console_err_stream = err;
}

std::ostream& console_out() { return console_out_stream != nullptr ? *console_out_stream : std::cout; }
std::ostream& console_err() { return console_err_stream != nullptr ? *console_err_stream : std::cerr; }
std::istream& console_in() { return console_in_stream != nullptr ? *console_in_stream : std::cin; }

// The number's old file is closed before the new one is opened, so a failed open from then on
// leaves the number unconnected, or back on its console. The new unit enters the table only after
// the last check has passed.
int open(int number, const open_spec& given)
{
    if (number < 0) return fail(ios_not_connected);
    open_spec spec = given;
    spec.name = spec.status == file_status::scratch ? std::string() : trim_name(spec.name);
    if (const int bad = check_spec(spec); bad != 0) return fail(bad);
    if (unit* old = find_unit(number); old != nullptr && !is_console(*old)) close_unit(number, *old, close_status::keep);
    if (const int err = io_faults::check(io_faults::operation::open, number, spec.name); err != 0) return fail(err);
    // An open that fails after its descriptor was made leaves no file it created.
    const bool existed = spec.name.empty() || ::access(spec.name.c_str(), F_OK) == 0;
    int fd = -1;
    if (const int err = open_descriptor(spec, fd); err != 0) return fail(err);
    const auto abandon = [&](int err) {
        ::close(fd);
        // existed was taken before open_descriptor ran and is true for a nameless scratch file, so
        // an older file is kept and no empty name is unlinked.
        if (!existed) ::unlink(spec.name.c_str());
        return fail(err);
    };
    struct stat st {};
    // A directory can be opened for reading, so it is caught here. st starts zeroed, so a failed
    // fstat is not mistaken for a directory, and errno is read as the argument before the close
    // inside abandon can change it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return abandon(S_ISDIR(st.st_mode) ? EISDIR : errno);
    if (same_file_elsewhere(number, st)) return abandon(ios_already_open);
    if (const int err = io_faults::check(io_faults::operation::allocate, number, spec.name); err != 0)
        return abandon(err);
    unit u;
    u.spec = spec;
    u.file = std::make_unique<file_buffer>(fd, static_cast<std::int64_t>(st.st_size));
    u.dev = st.st_dev;
    u.ino = st.st_ino;
    u.handle_action = spec.action;
    // With any other position the unit starts at offset 0, the initial value of pos.
    if (spec.position == file_position::append) u.pos = u.file->size();
    table()[number] = std::move(u);
    return succeed();
}

// Closing a number that is not connected succeeds. Of several failures the injected one is
// reported first, then that of the open record's line end, then that of the close itself.
int close(int number, close_status how)
{
    unit* u = find_unit(number);
    if (u == nullptr) return succeed();
    const int err = end_open_record(*u);
    // An injected failure is only reported: close_unit still runs, so the number is released. The
    // name has to be read here, while the unit exists.
    const int injected = io_faults::check(io_faults::operation::close, number, u->spec.name);
    const int closed = close_unit(number, *u, how);
    if (injected != 0) return fail(injected);
    if (err != 0) return fail(err);
    return closed != 0 ? fail(closed) : succeed();
}

void close_all()
{
    // The numbers are gathered first because close erases table entries, which would invalidate
    // the iterator of a loop running over the table.
    std::vector<int> numbers;
    for (const auto& [n, u] : table())
        if (!is_console(u)) numbers.push_back(n);
    for (const int n : numbers) close(n);
    flush_all();
}

// ---- held files ----

struct held_file::state {
    open_spec spec;                       // of the unit it was taken off
    std::unique_ptr<file_buffer> file;
    dev_t dev = 0;
    ino_t ino = 0;
    file_action handle_action = file_action::readwrite;
};

// Defined here, where state is a complete type, as destroying a unique_ptr to it requires.
held_file::held_file() = default;
held_file::~held_file() = default;   // the buffer's own end closes the handle
held_file::held_file(held_file&& other) noexcept = default;
held_file& held_file::operator=(held_file&& other) noexcept = default;

bool held_file::holds() const { return state_ != nullptr; }

const std::string& held_file::name() const
{
    static const std::string none;
    return state_ ? state_->spec.name : none;
}

// Closing an empty holder succeeds. The state is released even when closing or unlinking failed,
// and the first of the two errors is reported.
int held_file::close(close_status how)
{
    if (!state_) return succeed();
    int err = state_->file->close();
    const bool remove = how == close_status::remove && state_->spec.status != file_status::scratch;
    if (remove && ::unlink(state_->spec.name.c_str()) != 0 && err == 0) err = errno;
    state_.reset();
    return finish(err);
}

// Takes a file off its number while its descriptor stays open. The position is not carried over,
// so attach begins at the start or the end. An error from the line end or the flush is reported,
// but the hand-over takes place all the same.
int detach(int number, held_file& file)
{
    unit* u = find_unit(number);
    if (u == nullptr || is_console(*u)) return fail(ios_not_connected);
    int err = end_open_record(*u);
    if (const int flushed = u->file->flush(); err == 0) err = flushed;
    auto held = std::make_unique<held_file::state>();
    held->spec = u->spec;
    held->file = std::move(u->file);
    held->dev = u->dev;
    held->ino = u->ino;
    held->handle_action = u->handle_action;
    // u may be destroyed here, so the held state has to be filled before this call.
    drop_unit(number);
    // Closes the file that the holder had before, if any. The message this sets is replaced by the
    // finish below.
    file.close();
    file.state_ = std::move(held);
    return finish(err);
}

namespace {

// A descriptor opened for both directions serves any wish; a one-way descriptor serves only its
// own direction.
bool action_allowed(file_action opened, file_action wanted)
{
    return opened == file_action::readwrite || opened == wanted;
}

}  // namespace

// The checks run before anything moves, so a refused attach leaves the file with its holder and
// the number as it was.
int attach(int number, held_file& file, const open_spec& given)
{
    if (number < 0) return fail(ios_not_connected);
    if (!file.holds()) return fail(ios_bad_option);
    held_file::state& held = *file.state_;
    open_spec spec = given;
    // Name, status and temporary flag stay those of the first open, so a later close still unlinks
    // the right path and knows a scratch file. The rest of the spec comes from the caller.
    spec.name = held.spec.name;
    spec.status = held.spec.status;
    spec.temporary = held.spec.temporary;
    if (const int bad = check_spec(spec); bad != 0) return fail(bad);
    if (!action_allowed(held.handle_action, spec.action)) return fail(ios_bad_action);
    struct stat st {};
    st.st_dev = held.dev;
    st.st_ino = held.ino;
    if (same_file_elsewhere(number, st)) return fail(ios_already_open);
    if (unit* old = find_unit(number); old != nullptr && !is_console(*old)) close_unit(number, *old, close_status::keep);
    unit u;
    u.spec = spec;
    u.file = std::move(held.file);
    u.dev = held.dev;
    u.ino = held.ino;
    // Keeps the descriptor's own mode, not the action asked for now. A file opened readwrite and
    // attached for reading can thus be detached and attached again for writing.
    u.handle_action = held.handle_action;
    if (spec.position == file_position::append) u.pos = u.file->size();
    table()[number] = std::move(u);
    file.state_.reset();
    return succeed();
}

int flush(int number)
{
    unit* u = find_unit(number);
    if (u == nullptr) return succeed();
    if (u->kind == unit_kind::console_out) console_out().flush();
    if (u->kind == unit_kind::console_err) console_err().flush();
    // Console units own no buffer, so they are done once their stream has been flushed.
    if (!u->file) return succeed();
    const int err = u->file->flush();
    return finish(err);
}

void flush_all()
{
    for (auto& [n, u] : table())
        if (u.file) u.file->flush();
    console_out().flush();
    console_err().flush();
}

int rewind(int number)
{
    unit* u = find_unit(number);
    if (u == nullptr) return succeed();
    if (is_console(*u)) return succeed();
    // The line end must be written while pos still marks the end of the open record.
    if (const int err = end_open_record(*u); err != 0) return fail(err);
    u->pos = 0;
    u->after_end = false;
    return succeed();
}

namespace {

int backspace_formatted(unit& u)
{
    if (const int err = end_open_record(u); err != 0) return err;
    std::int64_t at = u.pos - 1;   // the line end of the record before
    unsigned char c = 0;
    // Walks back until the byte before at is a line end. With "ab", line end, "cd", line end and
    // pos 6, at starts at 5 and stops at 3, because offset 2 holds the first line end. Without an
    // earlier line end it stops at 0.
    while (at > 0) {
        std::size_t got = 0;
        if (const int err = u.file->read(at - 1, &c, 1, got); err != 0) return err;
        if (c == '\n') break;
        --at;
    }
    // at is -1 when pos was already 0, so going back at the start of the file changes nothing.
    u.pos = at < 0 ? 0 : at;
    return 0;
}

int read_length_word(file_buffer& f, std::int64_t offset, std::int32_t& length);

// Uses the closing length word to find the start of the record. With pos 108, the word at 104 says
// 100, so the record starts at 108 - 8 - 100 = 0. The opening word there must agree before pos is
// moved.
int backspace_unformatted(unit& u)
{
    // An empty record already takes 8 bytes, so a position from 1 to 7 cannot follow a whole
    // record.
    if (u.pos < 8) return u.pos == 0 ? 0 : ios_corrupt_file;
    std::int32_t length = 0;
    if (const int err = read_length_word(*u.file, u.pos - 4, length); err != 0) return err;
    const std::int64_t start = u.pos - 8 - length;
    std::int32_t head = 0;
    if (length < 0 || start < 0) return ios_corrupt_file;
    if (const int err = read_length_word(*u.file, start, head); err != 0) return err;
    if (head != length) return ios_corrupt_file;
    u.pos = start;
    return 0;
}

}  // namespace

int backspace(int number)
{
    unit* u = find_unit(number);
    if (u == nullptr) return succeed();
    if (is_console(*u) || u->spec.access != file_access::sequential) return succeed();
    // Meeting the end of the file counts as one step. The first backspace after it only undoes
    // that and leaves pos behind the last record, ready for a write to append.
    if (u->after_end) {
        u->after_end = false;
        return succeed();
    }
    const int err = u->spec.form == file_form::formatted ? backspace_formatted(*u) : backspace_unformatted(*u);
    return finish(err);
}

// ---- formatted records ----

namespace {

// Only output consoles arrive here, since check_transfer refuses writing to console_in. A stream
// gives no errno of its own, so a failed state is reported as EIO.
int write_console(const unit& u, std::string_view text, bool end_record)
{
    std::ostream& os = u.kind == unit_kind::console_err ? console_err() : console_out();
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (end_record) os.put('\n');
    return os ? 0 : EIO;
}

int write_formatted(unit& u, std::string_view text, bool end_record)
{
    if (is_console(u)) return write_console(u, text, end_record);
    const std::int64_t length = u.record_len + static_cast<std::int64_t>(text.size());
    // Counts what earlier write_text calls put in the same record: with recl 10 and 8 characters
    // open, 3 more make 11 and are refused before a byte is written. The line end does not count.
    if (u.spec.recl > 0 && length > u.spec.recl) return ios_end_of_record;
    int err = write_sequential(u, text.data(), text.size());
    u.record_len = length;
    if (err == 0 && end_record) {
        u.record_len = 0;
        err = write_sequential(u, "\n", 1);
    }
    return err;
}

// The lines of lines that go out before the first one refused, and its
// status (0 when none is).
int writable_lines(const unit& u, int number, std::string_view lines, std::size_t& writable)
{
    // With no fault to count and no record length to keep, every line goes.
    if (!io_faults::may_fail() && (is_console(u) || u.spec.recl <= 0)) {
        writable = lines.size();
        return 0;
    }
    writable = 0;
    std::int64_t record = u.record_len;
    while (writable < lines.size()) {
        const std::size_t end = lines.find('\n', writable);
        const std::size_t next = end == std::string_view::npos ? lines.size() : end + 1;
        if (const int err = io_faults::check(io_faults::operation::write, number, u.spec.name); err != 0) return err;
        // Leaves the line end out of the length. With recl 5 and the lines "abc" and "abcdef", the
        // first passes and sets writable to 4; the second has length 11 - 4 - 1 = 6 and is
        // refused, so just the first goes out.
        const std::int64_t length = record + static_cast<std::int64_t>(next - writable - (end == std::string_view::npos ? 0 : 1));
        if (!is_console(u) && u.spec.recl > 0 && length > u.spec.recl) return ios_end_of_record;
        // A last piece without a line end leaves its record open; after a line end the count
        // starts again at 0.
        record = end == std::string_view::npos ? length : 0;
        writable = next;
    }
    return 0;
}

// Writes the accepted lines first and then reports the refusal, so the file ends as it would after
// one call per line. An error of the write itself takes precedence.
int write_formatted_lines(unit& u, int number, std::string_view lines)
{
    std::size_t writable = 0;
    const int refused = writable_lines(u, number, lines, writable);
    if (is_console(u)) {
        const int err = write_console(u, lines.substr(0, writable), false);
        return err != 0 ? err : refused;
    }
    const std::string_view out = lines.substr(0, writable);
    const std::size_t last = out.rfind('\n');
    int err = write_sequential(u, out.data(), out.size());
    // Only the characters behind the last line end belong to the open record: "ab", line end, "cd"
    // gives 5 - 2 - 1 = 2. Without a line end the text extends the record already open.
    u.record_len = last == std::string_view::npos ? u.record_len + static_cast<std::int64_t>(out.size())
                                                   : static_cast<std::int64_t>(out.size() - last - 1);
    return err != 0 ? err : refused;
}

// Lets lines that end in carriage return and line feed read the same as those with a line feed
// alone.
void drop_carriage_return(std::string& line)
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

int read_console_line(std::string& line)
{
    // A last line without a line end is still delivered; getline fails only when no character is
    // left or the stream is unusable.
    if (!std::getline(console_in(), line)) return ios_end_of_file;
    drop_carriage_return(line);
    return 0;
}

int read_file_line(unit& u, std::string& line)
{
    // The first sequential read at the end gives ios_end_of_file and sets after_end; the next one
    // gives ios_past_end_of_file. Stream units never set the flag here, so they report
    // ios_end_of_file each time.
    if (u.after_end) return ios_past_end_of_file;
    if (const int err = end_open_record(u); err != 0) return err;
    if (u.pos >= u.file->size()) {
        u.after_end = u.spec.access == file_access::sequential;
        return ios_end_of_file;
    }
    std::int64_t next = u.pos;
    if (const int err = u.file->read_until(u.pos, '\n', line, next); err != 0) return err;
    u.pos = next;
    drop_carriage_return(line);
    return 0;
}

}  // namespace

int write_line(int number, std::string_view text)
{
    return on_unit(number, transfer_kind::lines, true, [&](unit& u) { return write_formatted(u, text, true); });
}

// Leaves the record open, so the next write continues the same line. Closing, detaching,
// rewinding, backspacing or reading a line ends it through end_open_record.
int write_text(int number, std::string_view text)
{
    return on_unit(number, transfer_kind::lines, true, [&](unit& u) { return write_formatted(u, text, false); });
}

int write_lines(int number, std::string_view lines)
{
    // on_unit is told that no data moves because writable_lines asks the fault hook itself, once
    // for each line. Without the false the hook would be asked once more for the whole call.
    return on_unit(
        number, transfer_kind::lines, true, [&](unit& u) { return write_formatted_lines(u, number, lines); }, false);
}

int read_line(int number, std::string& line)
{
    // Cleared up front, so a transfer refused by on_unit does not leave the caller with the
    // previous line.
    line.clear();
    return on_unit(number, transfer_kind::lines, false,
                   [&](unit& u) { return is_console(u) ? read_console_line(line) : read_file_line(u, line); });
}

// ---- unformatted sequential records ----

namespace {

int read_length_word(file_buffer& f, std::int64_t offset, std::int32_t& length)
{
    unsigned char b[4];
    std::size_t got = 0;
    if (const int err = f.read(offset, b, 4, got); err != 0) return err;
    if (got != 4) return ios_corrupt_file;
    // The first byte is the lowest, whatever the machine's own order: the bytes 44, 1, 0, 0 give
    // 44 + 256 = 300. The shifts are done unsigned so that the top byte cannot overflow a signed
    // value. length_bytes is the inverse.
    length = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                       static_cast<std::uint32_t>(b[2]) << 16 |
                                       static_cast<std::uint32_t>(b[3]) << 24);
    return 0;
}

void length_bytes(std::uint32_t n, unsigned char* b)
{
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(n >> (8 * i));
}

// Reads the length word of the next record and checks that the whole record
// with its closing word lies in the file.
int begin_record(unit& u, std::int32_t& length)
{
    if (u.after_end) return ios_past_end_of_file;
    if (u.pos >= u.file->size()) {
        u.after_end = true;
        return ios_end_of_file;
    }
    if (const int err = read_length_word(*u.file, u.pos, length); err != 0) return err;
    // The 8 covers both length words: at pos 0 a length of 100 needs a file of at least 108 bytes.
    // A damaged word is thus caught before a caller sizes a buffer by it.
    if (length < 0 || u.pos + 8 + static_cast<std::int64_t>(length) > u.file->size()) return ios_corrupt_file;
    return 0;
}

// Checks the closing length word and moves past the record.
int end_record(unit& u, std::int32_t length)
{
    std::int32_t tail = 0;
    if (const int err = read_length_word(*u.file, u.pos + 4 + length, tail); err != 0) return err;
    if (tail != length) return ios_corrupt_file;
    u.pos += 8 + static_cast<std::int64_t>(length);
    return 0;
}

}  // namespace

namespace {

// Writes one record from several pieces without joining them in memory. The sizes are added up
// first because the length word goes ahead of the data. After an error the remaining writes are
// skipped.
int write_pieces(unit& u, std::initializer_list<piece> pieces)
{
    std::uint64_t total = 0;
    for (const piece& p : pieces) total += p.size;
    // begin_record reads the length as a signed 32-bit number and refuses negative ones, so a
    // larger record could not be read back.
    if (total > 0x7fffffffu) return ios_bad_option;
    unsigned char word[4];
    length_bytes(static_cast<std::uint32_t>(total), word);
    int err = write_sequential(u, word, 4);
    for (const piece& p : pieces)
        if (err == 0) err = write_sequential(u, p.data, p.size);
    return err != 0 ? err : write_sequential(u, word, 4);
}

int read_whole_record(unit& u, std::vector<std::uint8_t>& data)
{
    std::int32_t length = 0;
    if (const int err = begin_record(u, length); err != 0) return err;
    data.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    if (const int err = u.file->read(u.pos + 4, data.data(), data.size(), got); err != 0) return err;
    return end_record(u, length);
}

// Reads the first n bytes and skips the rest of a longer record. A shorter one fills what it can:
// for n 12 and a record of 8, 8 bytes are placed, pos moves on by 16 and ios_short_record is
// returned.
int read_record_head(unit& u, void* data, std::size_t n)
{
    std::int32_t length = 0;
    if (const int err = begin_record(u, length); err != 0) return err;
    const std::size_t take = n < static_cast<std::size_t>(length) ? n : static_cast<std::size_t>(length);
    std::size_t got = 0;
    if (const int err = u.file->read(u.pos + 4, data, take, got); err != 0) return err;
    if (const int err = end_record(u, length); err != 0) return err;
    return take < n ? ios_short_record : 0;
}

// The record's closing length word is checked before anything is placed.
int read_record_parts(unit& u, std::span<std::uint8_t> head, const record_place& place)
{
    std::int32_t length = 0;
    if (const int err = begin_record(u, length); err != 0) return err;
    std::int32_t tail = 0;
    if (const int err = read_length_word(*u.file, u.pos + 4 + length, tail); err != 0) return err;
    if (tail != length) return ios_corrupt_file;
    const auto size = static_cast<std::size_t>(length);
    const std::size_t first = std::min(head.size(), size);
    std::size_t got = 0;
    if (const int err = u.file->read(u.pos + 4, head.data(), first, got); err != 0) return err;
    // The caller sees the first bytes and the full record size before it says where the rest goes,
    // so it can choose the destination from what the head contains.
    const std::span<std::uint8_t> room = place(head.first(first), size);
    // A smaller room cuts the read short. With a record of 100, a head of 12 and a room of 50, the
    // last 38 bytes are skipped, and pos still moves on by 108.
    const std::size_t rest = std::min(room.size(), size - first);
    if (rest > 0)
        if (const int err = u.file->read(u.pos + 4 + static_cast<std::int64_t>(first), room.data(), rest, got); err != 0)
            return err;
    u.pos += 8 + static_cast<std::int64_t>(length);
    return 0;
}

}  // namespace

int read_record(int number, std::span<std::uint8_t> head, const record_place& place)
{
    return on_unit(number, transfer_kind::records, false, [&](unit& u) { return read_record_parts(u, head, place); });
}

int write_record(int number, std::initializer_list<piece> pieces)
{
    return on_unit(number, transfer_kind::records, true, [&](unit& u) { return write_pieces(u, pieces); });
}

int write_record(int number, const void* data, std::size_t n) { return write_record(number, {piece{data, n}}); }

int read_record(int number, std::vector<std::uint8_t>& data)
{
    return on_unit(number, transfer_kind::records, false, [&](unit& u) { return read_whole_record(u, data); });
}

int read_record(int number, void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::records, false, [&](unit& u) { return read_record_head(u, data, n); });
}

// ---- stream ----

namespace {

// few only picks the buffer's read_few in place of read; the handling of pos is the same for both.
int stream_read(unit& u, std::int64_t offset, void* data, std::size_t n, bool few = false)
{
    if (offset < 0) return ios_bad_option;
    std::size_t got = 0;
    const int err = few ? u.file->read_few(offset, data, n, got) : u.file->read(offset, data, n, got);
    if (err != 0) return err;
    // A short read moves pos to the end of the file, so a following read_bytes of at least one
    // byte meets the end again.
    if (got < n) {
        u.pos = u.file->size();
        return ios_end_of_file;
    }
    u.pos = offset + static_cast<std::int64_t>(n);
    return 0;
}

// Does not cut the file behind the written range, unlike a sequential write. pos stays where it
// was when the write fails.
int stream_write(unit& u, std::int64_t offset, const void* data, std::size_t n)
{
    if (offset < 0) return ios_bad_option;
    const int err = u.file->write(offset, data, n);
    if (err == 0) u.pos = offset + static_cast<std::int64_t>(n);
    return err;
}

}  // namespace

// Callers count bytes from 1 and the buffer from 0, so pos 1 is offset 0, and a pos of 0 is
// refused as a negative offset. With n 0 the call only moves the position.
int read_at(int number, std::int64_t pos, void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::stream, false, [&](unit& u) { return stream_read(u, pos - 1, data, n); }, n > 0);
}

int read_few_at(int number, std::int64_t pos, void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::stream, false, [&](unit& u) { return stream_read(u, pos - 1, data, n, true); },
                   n > 0);
}

// Continues at the place where the last stream transfer ended, and moves it on by n.
int read_bytes(int number, void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::stream, false, [&](unit& u) { return stream_read(u, u.pos, data, n); }, n > 0);
}

int write_at(int number, std::int64_t pos, const void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::stream, true, [&](unit& u) { return stream_write(u, pos - 1, data, n); }, n > 0);
}

int write_bytes(int number, const void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::stream, true, [&](unit& u) { return stream_write(u, u.pos, data, n); }, n > 0);
}

// ---- direct access ----

namespace {

// Records count from 1: with recl 80, record 3 starts at offset 160. n may be smaller than the
// record, but pos moves to the end of the whole record, here 240.
int direct_read(unit& u, std::int64_t rec, void* data, std::size_t n)
{
    if (rec < 1) return ios_bad_option;
    if (static_cast<std::int64_t>(n) > u.spec.recl) return ios_short_record;
    const std::int64_t offset = (rec - 1) * u.spec.recl;
    // The record must lie in the file in full, even when fewer bytes are asked for.
    if (offset + u.spec.recl > u.file->size()) return ios_end_of_file;
    std::size_t got = 0;
    if (const int err = u.file->read(offset, data, n, got); err != 0) return err;
    u.pos = offset + u.spec.recl;
    return 0;
}

int direct_write(unit& u, std::int64_t rec, const void* data, std::size_t n)
{
    if (rec < 1) return ios_bad_option;
    if (static_cast<std::int64_t>(n) > u.spec.recl) return ios_direct_overflow;
    const std::int64_t offset = (rec - 1) * u.spec.recl;
    int err = u.file->write(offset, data, n);
    const auto rest = static_cast<std::size_t>(u.spec.recl) - n;
    if (err == 0 && rest > 0) {
        // The rest of the record is filled, so no older bytes show behind shorter data and the
        // last record has its full length, as direct_read requires.
        const std::string pad(rest, u.spec.form == file_form::formatted ? ' ' : '\0');
        err = u.file->write(offset + static_cast<std::int64_t>(n), pad.data(), rest);
    }
    if (err == 0) u.pos = offset + u.spec.recl;
    return err;
}

}  // namespace

int read_direct(int number, std::int64_t rec, void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::direct, false, [&](unit& u) { return direct_read(u, rec, data, n); });
}

int write_direct(int number, std::int64_t rec, const void* data, std::size_t n)
{
    return on_unit(number, transfer_kind::direct, true, [&](unit& u) { return direct_write(u, rec, data, n); });
}

// ---- inquiries ----

int inquire(int number, unit_info& info)
{
    const unit* u = find_unit(number);
    // A console reports only that it is open; its other fields get their defaults. An unconnected
    // number is no error either.
    if (u == nullptr || is_console(*u)) {
        info = unit_info{};
        info.opened = u != nullptr;
        return succeed();
    }
    // Every field set in place, with no whole new info made and moved in: a
    // reader asks for its unit's size and position at every record.
    info.opened = true;
    info.name = u->spec.name;
    info.access = u->spec.access;
    info.form = u->spec.form;
    info.action = u->spec.action;
    info.recl = u->spec.recl;
    info.size = u->file->size();
    info.position = u->pos + 1;
    // The record behind the last transfer: with recl 80 and pos 240 after record 3, 240 / 80 + 1
    // gives 4. The division is sound because check_spec demands a positive recl for direct access.
    info.next_record = u->spec.access == file_access::direct ? u->pos / u->spec.recl + 1 : 0;
    return succeed();
}

// A smaller answer than inquire gives, with no name to copy, for callers that need just the place
// and the mode of the unit.
int inquire_place(int number, unit_place& place)
{
    const unit* u = find_unit(number);
    if (u == nullptr || is_console(*u)) {
        place = unit_place{};
        place.opened = u != nullptr;
        return succeed();
    }
    place.opened = true;
    place.access = u->spec.access;
    place.form = u->spec.form;
    place.action = u->spec.action;
    place.size = u->file->size();
    place.position = u->pos + 1;
    return succeed();
}

// The view points into the unit's own spec, so it must not be used after the unit is closed,
// detached or opened again.
std::string_view file_name(int number)
{
    const unit* u = find_unit(number);
    return u == nullptr || is_console(*u) ? std::string_view() : std::string_view(u->spec.name);
}

std::uint64_t version(int number)
{
    const unit* u = find_unit(number);
    // File units start from 1, as the counter is raised before use, so 0 stands clearly for a
    // number without a file.
    return u == nullptr || is_console(*u) ? 0 : u->version;
}

int seek_record(int number, std::int64_t pos)
{
    return on_unit(number, transfer_kind::records, false, [&](unit& u) {
        // pos counts from 1, and pos - 1 may equal the size, which places the unit at the end.
        // Whether a record starts there is not checked here; begin_record tests the length when
        // the next read comes.
        if (pos < 1 || pos - 1 > u.file->size()) return ios_bad_option;
        u.pos = pos - 1;
        u.after_end = false;
        return 0;
    });
}

// Asks about a path, not a unit. A path that cannot be examined counts as not existing, and the
// call still succeeds.
int inquire(std::string_view name, name_info& info)
{
    info = name_info{};
    const std::string path = trim_name(name);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return succeed();
    info.exists = true;
    for (const auto& [n, u] : table()) {
        // Matching by device and inode finds the unit even when it was opened under another path
        // to the same file.
        if (u.file && u.dev == st.st_dev && u.ino == st.st_ino) {
            info.opened = true;
            info.unit = n;
            break;
        }
    }
    return succeed();
}

}  // namespace platform::units
