// Writing real headers as rows of delimited text: an optional description
// line, an optional label row, then one row per written cell.
#include "harfile.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <omp.h>
#include <string_view>
#include <vector>

#include "realtext.h"
#include "txtfile.h"
#include "runtime/CommonFunc.h"
#include "runtime/jobthreads.h"

namespace telvorn {

namespace {

template <class Sink>
void write_desc_line(Sink& F, const TZQHeader& H, char sep)
{
    std::string line = "!Header: ";
    if (H.Header.size() < 4) line.append(4 - H.Header.size(), ' ');
    line += H.Header;
    line += sep;
    line += " dimensions: " + H.DimString + " [" + H.NumericDimString + "]";
    line += sep;
    line += " description: " + H.Name;
    F.WriteLn(line);
}

// Appends a label as CsvLabel gives it, without a text of its own when it
// needs no quotes (the usual case).
void append_label(std::string& Out, std::string_view Label, char Sep)
{
    if (LabelNeedsQuotes(Label, Sep)) Out += CsvLabel(Label, Sep);
    else Out += Label;
}

// True when the text holds nothing but characters up to code 32 (what
// TrimCtl removes).
bool only_controls(std::string_view Text)
{
    return std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// The row of column names, made in one text for each header written.
template <class Sink>
void write_label_row(Sink& F, const TZQHeader& H, bool coeffcol, bool headcol, char sep)
{
    std::string line;
    if (headcol) (line += "Header") += sep;
    if (coeffcol) (line += "Coeff") += sep;
    for (int j = 1; j <= std::min(H.OrigNDim, 7); ++j) {
        const std::string& set = H.SetNames[8 - j];
        if (only_controls(set)) (line += "index ") += std::to_string(j);
        else append_label(line, set, sep);
        line += sep;
    }
    line += "Value";
    F.WriteLn(line);
}

// Appends what ElementLabel gives: the label of index Index and the separator.
void append_element_label(std::string& Out, const TZQDim1<std::string>& List, int32_t Index, char Sep)
{
    if (List.empty()) Out += std::to_string(Index);
    else append_label(Out, List.at(static_cast<std::size_t>(Index)), Sep);
    Out += Sep;
}

// About 200 kB of text, more than the file's buffer, so that a block is
// written without a copy.
constexpr int64_t BlockCells = 8192;
// More threads only hold more text.
constexpr int MaxThreads = 6;

// Text of a block of rows, made on one thread and written out in order; it
// has the writing interface of TTextFile that the cell writer uses.
class text_block {
public:
    // Grows without clearing the new room, so that only text written takes memory.
    char* Reserve(std::size_t N)
    {
        if (size_ - used_ < N) {
            const std::size_t size = std::max(2 * size_, used_ + N);
            std::unique_ptr<char[]> bigger(new char[size]);
            if (used_ > 0) std::memcpy(bigger.get(), buf_.get(), used_);
            buf_ = std::move(bigger);
            size_ = size;
        }
        return buf_.get() + used_;
    }
    void Commit(char* AEnd) { used_ = static_cast<std::size_t>(AEnd - buf_.get()); }
    void Write(std::string_view S)
    {
        char* p = Reserve(S.size());
        std::memcpy(p, S.data(), S.size());
        Commit(p + S.size());
    }
    void WriteLn(std::string_view S)
    {
        Write(S);
        Write("\r\n");
    }
    std::string_view text() const { return {buf_.get(), used_}; }
    void clear() { used_ = 0; }

    std::string rest;  // the joined labels of the run being written

private:
    std::unique_ptr<char[]> buf_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

// The cell writer's joined texts, kept from header to header on the thread
// that writes: a file of many small headers then makes them once, not once
// per header. The first dimension's labels are joined again only when its
// element list, its size or the separator differ from the last header's
// (the headers of a file mostly share their sets).
struct writer_texts {
    std::string prefix_pad;
    std::string first_labels;
    std::vector<std::size_t> first_at;
    std::string rest;
    bool first_joined = false;              // first_labels and first_at hold the joined labels of
    TZQDim1<std::string> first_list;        // this list
    int64_t first_size = 0;                 // for a dimension of this size
    char first_sep = '\0';                  // and this separator
};

writer_texts& thread_texts()
{
    thread_local writer_texts texts;
    return texts;
}

// Copies the N bytes at Src to Dst in pieces of 16 bytes, which the compiler
// makes single moves: Src must be readable and Dst writable for N rounded up
// to a multiple of 16.
char* copy_in_pieces(char* Dst, const char* Src, std::size_t N)
{
    for (std::size_t k = 0; k < N; k += 16) std::memcpy(Dst + k, Src + k, 16);
    return Dst + N;
}

// Room behind a text copied in pieces.
constexpr std::size_t PieceSlack = 16;

// The rows of the cells, the file's first dimension varying fastest. The
// labels of the first dimension are joined once, each with its separator
// (as much text as its element list); those of the other dimensions are
// joined once per run of the first dimension. A row then costs the copies
// of its prefix, its first label and that joined text, and one number text.
//
// With more than one thread, the cells are cut into blocks whose rows are
// made on all threads and written in order: the bytes are those of the
// one-thread path, and the text held at once is at most two blocks per
// thread. Into a text block (Sink text_block) the rows are made on the
// calling thread alone.
template <class Sink>
class cell_writer {
public:
    cell_writer(Sink& F, const TZQHeader& H, const std::string& prefix, bool writezeros, char sep)
        : F_(F), H_(H), ndim_(std::min(H.OrigNDim, 7)), prefix_(prefix), writezeros_(writezeros), sep_(sep),
          texts_(thread_texts()), prefix_pad_(texts_.prefix_pad), first_labels_(texts_.first_labels),
          first_at_(texts_.first_at)
    {
        for (int j = 1; j <= 7; ++j) size_[j] = H_.OrigDims[8 - j];
        prefix_pad_ = prefix_;
        prefix_pad_.append(PieceSlack, '\0');
        if (!same_first_labels()) join_first_labels();
    }

    // Every element list in use must name each index of its dimension.
    bool check_lists(std::string& Emes) const
    {
        for (int j = 1; j <= ndim_; ++j) {
            const TZQDim1<std::string>& list = H_.SetElements[8 - j];
            if (list.empty() || static_cast<int64_t>(list.size()) > size_[j]) continue;
            Emes = "Dimension " + std::to_string(j) + " has " + std::to_string(list.size() - 1) +
                   " element names for size " + std::to_string(size_[j]) + " at header " + H_.Header;
            return false;
        }
        return true;
    }

    void write_all(const float* cells, int64_t count)
    {
        const int threads = std::is_same_v<Sink, TTextFile> ? std::min(omp_get_max_threads(), MaxThreads) : 1;
        if (threads <= 1 || count <= BlockCells) {
            write_cells(F_, cells, 0, count, texts_.rest);
            return;
        }
        // Every thread takes the next block and makes its text in a slot of a
        // ring of twice as many slots as threads. Whichever thread can writes
        // the finished blocks in order, as many as are ready, so that a
        // finished block never waits for a particular thread to wake up. A
        // thread waits only when its slot still holds a block not yet
        // written. The waits sleep (atomic wait), so threads without work do
        // not take processor time from those with work.
        const int64_t n = (count + BlockCells - 1) / BlockCells;
        std::vector<ring_slot> ring(static_cast<std::size_t>(2 * threads));
        const auto slots = static_cast<int64_t>(ring.size());
        std::atomic<int64_t> next{0};
        std::atomic<int64_t> written{0};
        std::atomic<bool> writing{false};
        // Writes the ready blocks in order while no other thread does.
        const auto write_ready = [&] {
            for (;;) {
                bool idle = false;
                if (!writing.compare_exchange_strong(idle, true)) return;
                int64_t w = written.load();
                for (; w < n && ring[static_cast<std::size_t>(w % slots)].ready.load(); ++w) {
                    ring_slot& slot = ring[static_cast<std::size_t>(w % slots)];
                    F_.Write(slot.block.text());
                    slot.ready.store(false);
                    written.store(w + 1);
                    written.notify_all();
                }
                writing.store(false);
                // A block finished while this thread gave up writing is
                // written by it or by the thread that finished it.
                if (w >= n || !ring[static_cast<std::size_t>(w % slots)].ready.load()) return;
            }
        };
#pragma omp parallel num_threads(threads)
        {
            for (int64_t b = next++; b < n; b = next++) {
                for (int64_t w = written.load(); w <= b - slots; w = written.load()) written.wait(w);
                ring_slot& slot = ring[static_cast<std::size_t>(b % slots)];
                slot.block.clear();
                const int64_t from = b * BlockCells;
                write_cells(slot.block, cells, from, std::min(count, from + BlockCells), slot.block.rest);
                slot.ready.store(true);
                write_ready();
            }
            write_ready();
        }
    }

private:
    struct ring_slot {
        text_block block;
        std::atomic<bool> ready{false};  // the block's text is made and not yet written
    };

    // The rows of cells first to last - 1 (flat positions from 0).
    template <class Out>
    void write_cells(Out& out, const float* cells, int64_t first, int64_t last, std::string& rest) const
    {
        std::array<int32_t, 8> index{};
        int64_t left = first;
        for (int j = 1; j <= 7; ++j) {
            index[j] = static_cast<int32_t>(left % size_[j]) + 1;
            left /= size_[j];
        }
        int64_t pos = first;
        while (pos < last) {
            const int64_t run = std::min<int64_t>(size_[1] - (index[1] - 1), last - pos);
            write_run(out, cells + pos, static_cast<std::size_t>(run), index, rest);
            pos += run;
            index[1] = 1;
            int j = 2;
            while (j <= 7 && ++index[j] > size_[j]) index[j++] = 1;
        }
    }

    // Whether the joined labels of the last header are those of this one.
    bool same_first_labels() const
    {
        if (!texts_.first_joined || texts_.first_sep != sep_) return false;
        if (ndim_ < 1 || H_.SetElements[7].empty()) return first_at_.empty();
        return texts_.first_size == size_[1] && texts_.first_list == H_.SetElements[7];
    }

    // The labels of the first dimension with their separators, one after the
    // other, and where each begins (entry i - 1 for index i); as far as the
    // element list reaches (a short list is refused before any row).
    void join_first_labels()
    {
        first_labels_.clear();
        first_at_.clear();
        const TZQDim1<std::string>& list = H_.SetElements[7];
        texts_.first_joined = false;  // until the texts are made
        texts_.first_sep = sep_;
        texts_.first_size = size_[1];
        texts_.first_list.clear();
        if (ndim_ < 1 || list.empty()) {
            texts_.first_joined = true;
            return;
        }
        texts_.first_list = list;
        const int64_t n = std::min<int64_t>(size_[1], static_cast<int64_t>(list.size()) - 1);
        first_at_.reserve(static_cast<std::size_t>(n) + 1);
        std::size_t room = PieceSlack;
        for (int64_t i = 1; i <= n; ++i) room += list[static_cast<std::size_t>(i)].size() + 1;
        first_labels_.reserve(room);
        for (int64_t i = 1; i <= n; ++i) {
            first_at_.push_back(first_labels_.size());
            append_label(first_labels_, list[static_cast<std::size_t>(i)], sep_);
            first_labels_ += sep_;
        }
        first_at_.push_back(first_labels_.size());
        first_labels_.append(PieceSlack, '\0');
        texts_.first_joined = true;
    }

    // The label of index i (from 1) of the first dimension, with its separator.
    char* put_first_label(char* p, int32_t i) const
    {
        if (ndim_ < 1) return p;
        if (first_at_.empty()) {
            p = std::to_chars(p, p + 16, i).ptr;
            *p++ = sep_;
            return p;
        }
        const std::size_t at = first_at_[static_cast<std::size_t>(i) - 1];
        return copy_in_pieces(p, first_labels_.data() + at, first_at_[static_cast<std::size_t>(i)] - at);
    }

    std::size_t first_label_size(int32_t i) const
    {
        if (ndim_ < 1) return 0;
        if (first_at_.empty()) return 17;
        return first_at_[static_cast<std::size_t>(i)] - first_at_[static_cast<std::size_t>(i) - 1];
    }

    // The labels of dimensions 2 and up, joined once per run when a cell of
    // the run is written, with room behind them; gives their length.
    std::size_t join_rest(const std::array<int32_t, 8>& index, std::string& rest) const
    {
        rest.clear();
        for (int j = 2; j <= ndim_; ++j) append_element_label(rest, H_.SetElements[8 - j], index[j], sep_);
        const std::size_t length = rest.size();
        rest.append(PieceSlack, '\0');
        return length;
    }

    // The rows of a run of cells of the first dimension, starting at index[1].
    template <class Out>
    void write_run(Out& out, const float* cells, std::size_t run, const std::array<int32_t, 8>& index,
                   std::string& rest) const
    {
        bool joined = false;
        std::size_t rest_length = 0;
        for (std::size_t k = 0; k < run; ++k) {
            const float v = cells[k];
            if (!writezeros_ && (v == 0.0f || std::isnan(v))) continue;
            if (!joined) {
                rest_length = join_rest(index, rest);
                joined = true;
            }
            const auto i = static_cast<int32_t>(k) + index[1];
            const std::size_t need =
                prefix_.size() + first_label_size(i) + rest_length + RealTextMax + 2 + 3 * PieceSlack;
            if (need > TTextFile::BufferSize / 2) {
                out.Write(prefix_);
                out.Write(ndim_ < 1 ? std::string() : ElementLabel(H_.SetElements[7], i, sep_));
                out.Write(std::string_view(rest.data(), rest_length));
                out.WriteLn(RealToText(v));
                continue;
            }
            char* p = out.Reserve(need);
            p = copy_in_pieces(p, prefix_pad_.data(), prefix_.size());
            p = put_first_label(p, i);
            p = copy_in_pieces(p, rest.data(), rest_length);
            p += RealToTextBuf(v, p);
            *p++ = '\r';
            *p++ = '\n';
            out.Commit(p);
        }
    }

    Sink& F_;
    const TZQHeader& H_;
    int ndim_;
    const std::string& prefix_;
    bool writezeros_;
    char sep_;
    std::array<int32_t, 8> size_{};
    writer_texts& texts_;
    std::string& prefix_pad_;              // the prefix with room behind it
    std::string& first_labels_;            // the first dimension's labels, joined, with room behind
    std::vector<std::size_t>& first_at_;   // where each of them begins, and the end
};

// What WriteHeadAsCSV is asked for.
struct csv_choice {
    bool writedesc;
    bool writezeros;
    bool nolabrow;
    bool coeffcol;
    bool headcol;
    char delimchar;
};

// WriteHeadAsCSV into a file or a text block.
template <class Sink>
bool write_head_csv(Sink& F, const TZQHeader& H, const csv_choice& C, std::string& Emes)
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    if (!H.IsRealHeader()) return true;
    if (C.writedesc) write_desc_line(F, H, C.delimchar);
    if (!C.nolabrow) write_label_row(F, H, C.coeffcol, C.headcol, C.delimchar);
    std::string prefix;
    if (C.headcol) prefix += CsvLabel(H.Header, C.delimchar) + C.delimchar;
    if (C.coeffcol) prefix += CsvLabel(H.GetCoeffName(), C.delimchar) + C.delimchar;
    int64_t cells = 1;
    for (int k = 1; k <= 7; ++k) {
        if (H.OrigDims[k] < 1) return true;  // a header without cells writes no rows
        cells *= H.OrigDims[k];
    }
    bool ok = static_cast<int64_t>(H.RealMat.Cells().size()) == cells;
    if (!ok) Emes = "p1 is nil pointer at header " + H.Header;
    cell_writer<Sink> writer(F, H, prefix, C.writezeros, C.delimchar);
    ok = ok && writer.check_lists(Emes);
    if (!ok) {
        Emes += " [WriteHeadAsCSV]";
        return false;
    }
    writer.write_all(H.RealMat.Cells().data(), cells);
    return true;
}

}  // namespace

bool LabelNeedsQuotes(std::string_view Label, char Sep)
{
    for (const char c : Label)
        if (c == Sep || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

std::string CsvLabel(std::string_view Label, char Sep)
{
    if (!LabelNeedsQuotes(Label, Sep)) return std::string(Label);
    std::string quoted = "\"";
    for (const char c : Label) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ElementLabel(const TZQDim1<std::string>& List, int32_t Index, char Sep)
{
    std::string label;
    append_element_label(label, List, Index, Sep);
    return label;
}

bool TZQHeader::WriteHeadAsCSV(TTextFile& F, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                               bool headcol, char delimchar, std::string& Emes) const
{
    return write_head_csv(F, *this, {writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar}, Emes);
}

namespace {

// Headers of at most this many cells are written in groups (larger ones
// make their rows on all threads themselves), a group holding at most about
// GroupCells cells of text.
constexpr int64_t GroupCells = 1 << 17;

int64_t cells_of(const TZQHeader& H)
{
    int64_t cells = 1;
    for (int k = 1; k <= 7; ++k) {
        if (H.OrigDims[k] < 1) return 0;
        if (cells > BlockCells) return cells;  // large enough to be told
        cells *= H.OrigDims[k];
    }
    return cells;
}

// The texts of one group, kept from group to group.
struct group_text {
    text_block Text;
    std::string Emes;
    bool Ok = true;
    std::exception_ptr Thrown;  // met again in its place, after the text made before it
};

// The next span of headers from First on: a group of small headers (more
// than one), or one header alone.
std::size_t span_end(std::span<const TZQHeader* const> Heads, std::size_t First, int Threads)
{
    std::size_t end = First;
    int64_t cells = 0;
    while (Threads > 1 && end < Heads.size() && cells < GroupCells) {
        const int64_t n = cells_of(*Heads[end]);
        if (n > BlockCells) break;
        cells += n + 1;
        ++end;
    }
    return end - First < 2 ? First + 1 : end;
}

// The texts of a group of headers, made on threads.
struct group_run {
    std::vector<group_text> Texts;
    std::size_t First = 0, End = 0;
    std::unique_ptr<TJobsAhead> Jobs;

    // Starts making the texts of Heads[First .. End) on Helpers threads.
    void Start(std::span<const TZQHeader* const> Heads, const csv_choice& Choice, int Helpers)
    {
        if (Texts.size() < End - First) Texts.resize(End - First);
        Jobs = std::make_unique<TJobsAhead>(Helpers, static_cast<int64_t>(End - First), [this, Heads, &Choice](int64_t k) {
            group_text& t = Texts[static_cast<std::size_t>(k)];
            t.Text.clear();
            t.Thrown = nullptr;
            try {
                t.Ok = write_head_csv(t.Text, *Heads[First + static_cast<std::size_t>(k)], Choice, t.Emes);
            } catch (...) {
                t.Thrown = std::current_exception();
            }
        });
    }
};

}  // namespace

// Spans of small headers are made into texts on the threads while the text
// of the span before is written: the calling thread writes a group's texts
// in order, each after its Before, while the helpers make the next group's,
// then joins them. A header failing inside a group stops the writing right
// after its text, as writing one header after another would; the group made
// ahead is then let go unwritten.
bool WriteHeadsAsCSV(TTextFile& F, std::span<const TZQHeader* const> Heads, bool writedesc, bool writezeros,
                     bool nolabrow, bool coeffcol, bool headcol, char delimchar,
                     const std::function<void(std::size_t)>& Before, int& Written, std::string& Emes)
{
    Written = 0;
    Emes.clear();
    const csv_choice choice{writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar};
    const int threads = std::min(omp_get_max_threads(), MaxThreads);
    group_run runs[2];
    int now = 0;
    std::size_t i = 0;
    while (i < Heads.size()) {
        group_run& run = runs[now];
        if (!run.Jobs) {
            run.First = i;
            run.End = span_end(Heads, i, threads);
            if (run.End - i == 1) {
                Before(i);
                if (!Heads[i]->WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar,
                                              Emes))
                    return false;
                ++Written;
                ++i;
                continue;
            }
            run.Start(Heads, choice, threads - 1);
        }
        run.Jobs->Finish();
        run.Jobs.reset();
        // The next group is made while this one is written.
        group_run& next = runs[1 - now];
        next.First = run.End;
        next.End = run.End < Heads.size() ? span_end(Heads, run.End, threads) : run.End;
        if (next.End - next.First > 1) next.Start(Heads, choice, threads - 1);
        for (std::size_t k = 0; k < run.End - run.First; ++k) {
            Before(run.First + k);
            group_text& t = run.Texts[k];
            F.Write(t.Text.text());
            if (t.Thrown) std::rethrow_exception(t.Thrown);
            if (!t.Ok) {
                Emes = t.Emes;
                return false;
            }
            ++Written;
        }
        i = run.End;
        now = 1 - now;
    }
    return true;
}

bool TZQHeader::SaveHeaderAsCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                                    bool coeffcol, bool headcol, char delimchar, std::string& Emes) const
{
    TTextFile F;
    bool ok = TxtCreate(F, fName, Emes) &&
              WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar, Emes) &&
              TxtClose(F, Emes);
    if (!ok) {
        std::string ignored;
        TxtClose(F, ignored);
        Emes += " [SaveHeaderAsCSVFile]";
    }
    return ok;
}

bool THarData::SaveHARasCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                                bool coeffcol, bool headcol, char delimchar, int& nwrit,
                                std::string& Emes) const
{
    nwrit = 0;
    TTextFile F;
    bool ok = TxtCreate(F, fName, Emes);
    for (int i = 1; ok && i <= HeadCount(); ++i) {
        const TZQHeader* head = GetHeadItem(i);
        if (head == nullptr || !head->IsRealHeader()) continue;
        ok = head->WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar, Emes);
        if (ok) ++nwrit;
    }
    ok = ok && TxtClose(F, Emes);
    if (!ok) {
        std::string ignored;
        TxtClose(F, ignored);
        Emes += " [SaveHARasCSVFile]";
    }
    return ok;
}

}  // namespace telvorn
