// Writing real headers as rows of delimited text: an optional description
// line, an optional label row, then one row per written cell.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "CommonFunc.h"
#include "harfile.h"
#include "realtext.h"
#include "txtfile.h"

namespace telvorn {

namespace {

// Names shorter than four characters are padded on the left, so "AB" gives "!Header:   AB" and the
// separator stays in the same column.
void write_desc_line(TTextFile& F, const TZQHeader& H, char sep)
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

// The columns must keep the order of the data rows: header, coefficient, dimensions, value.
void write_label_row(TTextFile& F, const TZQHeader& H, bool coeffcol, bool headcol, char sep)
{
    std::string line;
    if (headcol) line += std::string("Header") + sep;
    if (coeffcol) line += std::string("Coeff") + sep;
    for (int j = 1; j <= std::min(H.OrigNDim, 7); ++j) {
        // File dimension j is kept in slot 8 - j, so the first dimension is slot 7. A set name
        // that is blank after trimming becomes "index 1", "index 2" and so on.
        const std::string set = TrimCtl(H.SetNames[8 - j]);
        line += set.empty() ? "index " + std::to_string(j) : H.SetNames[8 - j];
        line += sep;
    }
    line += "Value";
    F.WriteLn(line);
}

// The rows of the cells, the file's first dimension varying fastest. The
// labels of the other dimensions are joined once per run of the first
// dimension; a row then costs the copies of its prefix, its first label and
// that joined text, and one number text. No label text is kept per index, so
// the memory used does not grow with the sizes.
class cell_writer {
public:
    // The file, header and prefix are held by reference and must outlive the writer.
    cell_writer(TTextFile& F, const TZQHeader& H, const std::string& prefix, bool writezeros, char sep)
        : F_(F), H_(H), ndim_(std::min(H.OrigNDim, 7)), prefix_(prefix), writezeros_(writezeros), sep_(sep)
    {
        for (int j = 1; j <= 7; ++j) size_[j] = H_.OrigDims[8 - j];
    }

    // Every element list in use must name each index of its dimension.
    bool check_lists(std::string& Emes) const
    {
        for (int j = 1; j <= ndim_; ++j) {
            const TZQDim1<std::string>& list = H_.SetElements[8 - j];
            // Slot 0 of a list is not a name, so a dimension of size 3 needs at least 4 entries.
            // An empty list is accepted: its labels are the index numbers. The row code indexes
            // the first dimension's list unchecked and relies on this test having passed.
            if (list.empty() || static_cast<int64_t>(list.size()) > size_[j]) continue;
            Emes = "Dimension " + std::to_string(j) + " has " + std::to_string(list.size() - 1) +
                   " element names for size " + std::to_string(size_[j]) + " at header " + H_.Header;
            return false;
        }
        return true;
    }

    // Needs every size to be at least 1 and cells to hold their full product, since the pointer
    // simply advances by one run each time.
    void write_all(const float* cells)
    {
        std::array<int32_t, 8> index{};
        index.fill(1);
        const std::size_t run = static_cast<std::size_t>(size_[1]);
        for (;;) {
            write_run(cells, run, index);
            cells += run;
            // Counts like an odometer from dimension 2 up. With sizes 2, 3 and then ones, index[2]
            // goes 1, 2, 3; the next step resets it and carries through dimensions 3 to 7, j
            // reaches 8 and the loop ends after three runs of two cells.
            int j = 2;
            while (j <= 7 && ++index[j] > size_[j]) index[j++] = 1;
            if (j > 7) break;
        }
    }

private:
    // The label of index i (from 1) of the first dimension, with its separator.
    char* put_first_label(char* p, int32_t i) const
    {
        const TZQDim1<std::string>& list = H_.SetElements[7];
        if (ndim_ < 1) return p;
        if (list.empty()) {
            // Sixteen characters are ample: a positive 32-bit index has at most ten digits.
            p = std::to_chars(p, p + 16, i).ptr;
        } else {
            const std::string& name = list[static_cast<std::size_t>(i)];
            std::memcpy(p, name.data(), name.size());
            p += name.size();
        }
        *p++ = sep_;
        return p;
    }

    // An upper bound on what put_first_label writes, separator included; the two must change
    // together.
    std::size_t first_label_size(int32_t i) const
    {
        const TZQDim1<std::string>& list = H_.SetElements[7];
        if (ndim_ < 1) return 0;
        return (list.empty() ? 16 : list[static_cast<std::size_t>(i)].size()) + 1;
    }

    // The labels of dimensions 2 and up, joined once per run when a cell of the run is written.
    void join_rest(const std::array<int32_t, 8>& index)
    {
        rest_.clear();
        for (int j = 2; j <= ndim_; ++j) rest_ += ElementLabel(H_.SetElements[8 - j], index[j], sep_);
    }

    void write_run(const float* cells, std::size_t run, const std::array<int32_t, 8>& index)
    {
        bool joined = false;
        const std::string& rest = rest_;
        for (std::size_t k = 0; k < run; ++k) {
            const float v = cells[k];
            // NaN compares unequal to zero, so it needs its own test to be left out along with the
            // zeros.
            if (!writezeros_ && (v == 0.0f || std::isnan(v))) continue;
            // Joining waits for the first written cell, so a run of nothing but skipped zeros
            // costs no label work.
            if (!joined) {
                join_rest(index);
                joined = true;
            }
            const auto i = static_cast<int32_t>(k + 1);
            // The last 2 is for the carriage return and line feed.
            const std::size_t need = prefix_.size() + first_label_size(i) + rest.size() + RealTextMax + 2;
            // A row too long for the buffer, as very long element names can make it, goes out in
            // pieces with the same columns.
            if (need > TTextFile::BufferSize / 2) {
                F_.Write(prefix_);
                F_.Write(ndim_ < 1 ? std::string() : ElementLabel(H_.SetElements[7], i, sep_));
                F_.Write(rest);
                F_.WriteLn(RealToText(v));
                continue;
            }
            // Reserve gets the upper bound, Commit the true end of the row, which is usually
            // shorter.
            char* p = F_.Reserve(need);
            std::memcpy(p, prefix_.data(), prefix_.size());
            p = put_first_label(p + prefix_.size(), i);
            std::memcpy(p, rest.data(), rest.size());
            p += rest.size();
            p += RealToTextBuf(v, p);
            *p++ = '\r';
            *p++ = '\n';
            F_.Commit(p);
        }
    }

    TTextFile& F_;
    const TZQHeader& H_;
    int ndim_;
    const std::string& prefix_;
    bool writezeros_;
    char sep_;
    // Sizes in file order, dimension 1 first; slot 0 is unused.
    std::array<int32_t, 8> size_{};
    // Kept as a member so that its storage is reused from run to run.
    std::string rest_;
};

}  // namespace

// Index counts from 1. The list access is range-checked and throws on an index outside the list.
std::string ElementLabel(const TZQDim1<std::string>& List, int32_t Index, char Sep)
{
    std::string label = List.empty() ? std::to_string(Index) : List.at(static_cast<std::size_t>(Index));
    label += Sep;
    return label;
}

bool TZQHeader::WriteHeadAsCSV(TTextFile& F, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                               bool headcol, char delimchar, std::string& Emes) const
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    // A header that is not real counts as success and leaves the file untouched.
    if (!IsRealHeader()) return true;
    if (writedesc) write_desc_line(F, *this, delimchar);
    if (!nolabrow) write_label_row(F, *this, coeffcol, headcol, delimchar);
    // Built once because these leading columns are the same in every row.
    std::string prefix;
    if (headcol) prefix += Header + delimchar;
    if (coeffcol) prefix += GetCoeffName() + delimchar;
    int64_t cells = 1;
    for (int k = 1; k <= 7; ++k) {
        if (OrigDims[k] < 1) return true;  // a header without cells writes no rows
        cells *= OrigDims[k];
    }
    // write_all walks a bare pointer over this many cells, so the stored count must match the
    // product of the dimensions exactly.
    bool ok = static_cast<int64_t>(RealMat.Cells().size()) == cells;
    if (!ok) Emes = "p1 is nil pointer at header " + Header;
    cell_writer writer(F, *this, prefix, writezeros, delimchar);
    // The lists are checked only if the cell count matched, which keeps the first message in Emes.
    ok = ok && writer.check_lists(Emes);
    if (!ok) {
        Emes += " [WriteHeadAsCSV]";
        return false;
    }
    writer.write_all(RealMat.Cells().data());
    return true;
}

bool TZQHeader::SaveHeaderAsCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                                    bool coeffcol, bool headcol, char delimchar, std::string& Emes) const
{
    TTextFile F;
    // Each step runs only if the one before succeeded; closing is part of the result, so a failed
    // close fails the save.
    bool ok = TxtCreate(F, fName, Emes) &&
              WriteHeadAsCSV(F, writedesc, writezeros, nolabrow, coeffcol, headcol, delimchar, Emes) &&
              TxtClose(F, Emes);
    if (!ok) {
        // The message of this clean-up close is dropped so that Emes still tells the first
        // failure.
        std::string ignored;
        TxtClose(F, ignored);
        Emes += " [SaveHeaderAsCSVFile]";
    }
    return ok;
}

// All real headers go to one file in header order, and the first failure ends the loop. nwrit then
// holds the number completed before it; a header without cells is counted too.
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
