// Writing headers as blocks of a text-array file: a "how much data" line,
// then the data lines; and the report of the cells below a limit.
#include "harfile.h"

#include <cmath>

#include "runtime/CommonFunc.h"
#include "realtext.h"
#include "txtfile.h"

namespace telvorn {

namespace {

// The name in double quotes, right-aligned in at least 4 characters, and the long name.
std::string name_part(const TZQHeader& H)
{
    std::string name = H.Header;
    if (name.size() < 4) name.insert(0, 4 - name.size(), ' ');
    return "\"" + name + "\" LongName \"" + QuoteLongName(H.Name) + "\";";
}

// Runs before the first line is written, so that the write loops can index the stores without
// tests of their own. A real store must match the sizes exactly; strings and integers are stored
// from index 1, so their vectors need one entry more than the count. Emes must arrive empty, as an
// empty Emes is the sign of success.
bool check_text_model(const TZQHeader& H, std::string& Emes)
{
    if (H.IsRealType && static_cast<int64_t>(H.RealMat.Cells().size()) != DimsElemCount(H.OrigDims))
        Emes = "RealMat holds " + std::to_string(H.RealMat.Cells().size()) + " values for " +
               std::to_string(DimsElemCount(H.OrigDims)) + " cells";
    else if (H.FHeadTypeCode == "1C" && (H.NumString < 0 || static_cast<int64_t>(H.StringRec.size()) <= H.NumString))
        Emes = "StringRec holds fewer than " + std::to_string(H.NumString) + " strings";
    else if (H.FHeadTypeCode == "2I" && H.NumRow > 0 && H.NumCol > 0) {
        // Row 0 and column 0 are unused: a 3 x 5 header needs at least 4 rows of at least 6
        // entries.
        bool short_store = static_cast<int64_t>(H.IntArr.size()) <= H.NumRow;
        for (int32_t r = 1; !short_store && r <= H.NumRow; ++r)
            short_store = static_cast<int64_t>(H.IntArr[static_cast<std::size_t>(r)].size()) <= H.NumCol;
        if (short_store) Emes = "IntArr smaller than " + std::to_string(H.NumRow) + " x " + std::to_string(H.NumCol);
    }
    return Emes.empty();
}

void write_real_block(const TZQHeader& H, TTextFile& F, float Scale)
{
    const int ndim = std::min(H.OrigNDim, 7);
    std::array<int64_t, 8> d{};
    // OrigDims runs backwards: argument 1 is at index 7, argument 7 at index 1. From here on d[j]
    // is the size of argument j.
    for (int j = 1; j <= 7; ++j) d[static_cast<std::size_t>(j)] = H.OrigDims[8 - j];
    std::string line;
    if (ndim == 0) line = "1 ";
    for (int j = 1; j <= ndim; ++j) line += std::to_string(d[static_cast<std::size_t>(j)]) + " ";
    F.WriteLn(line + "Real SpreadSheet Header " + name_part(H));
    const std::span<const float> cells = H.RealMat.Cells();
    const auto text = [Scale](float v) { return RealToText(static_cast<float>(static_cast<double>(Scale) * v)); };
    bool any_matrix = true;
    // A size of zero in dimensions 3..7 means there is no matrix at all, so the loop below must
    // not run even once.
    for (int j = 3; j <= 7; ++j) any_matrix = any_matrix && d[static_cast<std::size_t>(j)] >= 1;
    const int64_t rows = d[1];
    const int64_t cols = d[2];
    std::array<int64_t, 8> ix{};
    ix.fill(1);
    int64_t base = 0;
    while (any_matrix) {
        for (int64_t r = 0; r < rows; ++r) {
            line.clear();
            for (int64_t c = 0; c < cols; ++c) {
                if (c > 0) line += ',';
                // The store has dimension 1 running fastest, while a text line runs along
                // dimension 2, so neighbours on a line lie rows cells apart. With 2 rows and 3
                // columns, the line for r = 1 reads cells 1, 3 and 5.
                line += text(cells[static_cast<std::size_t>(base + r + c * rows)]);
            }
            F.WriteLn(line);
        }
        base += rows * cols;
        if (ndim > 2) F.WriteLn("");
        // The next index of dimensions 3..7; each index of dimension j
        // completed is followed by one more empty line when j is in use.
        int j = 3;
        // Counts like an odometer. For sizes 2 x 3 x 2 x 2, the second matrix takes index 3 from 2
        // to 3, over its size, so it returns to 1, index 4 moves to 2 and a second empty line
        // follows. When dimension 7 runs over too, j becomes 8 and the last matrix is done.
        while (j <= 7 && ++ix[static_cast<std::size_t>(j)] > d[static_cast<std::size_t>(j)]) {
            ix[static_cast<std::size_t>(j)] = 1;
            ++j;
            if (j <= 7 && ndim >= j) F.WriteLn("");
        }
        if (j > 7) break;
    }
    if (cells.empty()) F.WriteLn("");
}

}  // namespace

std::string QuoteLongName(std::string_view LongName)
{
    if (LongName.empty()) return "?";
    std::string s(LongName);
    // A double quote inside would end the name early, as name_part sets the text between double
    // quotes.
    for (char& c : s)
        if (c == '"') c = '\'';
    return s;
}

bool TZQHeader::WriteHeadAsText(TTextFile& F, std::string& Emes, float Scale) const
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    if (!IsRealType && FHeadTypeCode != "1C" && FHeadTypeCode != "2I")
        Emes = "unknown header type: \"" + FHeadTypeCode + "\"";
    else check_text_model(*this, Emes);
    if (!Emes.empty()) {
        Emes += " [WriteHeadAsText]";
        return false;
    }
    if (IsRealType) {
        write_real_block(*this, F, Scale);
    } else if (FHeadTypeCode == "1C") {
        F.WriteLn(std::to_string(NumString) + " Strings Length " + std::to_string(LenString) + " Header " +
                  name_part(*this));
        for (int32_t i = 1; i <= NumString; ++i) F.WriteLn(StringRec[static_cast<std::size_t>(i)]);
        if (NumString <= 0) F.WriteLn("");
    } else {
        // A vector is announced by its length alone: 1 x 5 gives "5" and 4 x 1 gives "4", while 4
        // x 5 gives "4 5". The data lines keep the row layout, so 4 x 1 still fills four lines.
        std::string size = NumRow == 1 ? std::to_string(NumCol)
                           : NumCol == 1 ? std::to_string(NumRow)
                                         : std::to_string(NumRow) + " " + std::to_string(NumCol);
        F.WriteLn(size + " Integer SpreadSheet Header " + name_part(*this));
        for (int32_t r = 1; r <= NumRow; ++r) {
            std::string line;
            for (int32_t c = 1; c <= NumCol; ++c) {
                if (c > 1) line += ',';
                line += std::to_string(IntArr[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            }
            F.WriteLn(line);
        }
        if (NumRow <= 0) F.WriteLn("");
    }
    return true;
}

bool TZQHeader::SaveHeaderAsVelTextFile(const std::string& fName, float Scale, std::string& Emes) const
{
    TTextFile F;
    const bool ok = TxtCreate(F, fName, Emes) && WriteHeadAsText(F, Emes, Scale) && TxtClose(F, Emes);
    // The close here takes a throwaway message, so that Emes keeps the first error, even when the
    // failing step was the close itself.
    if (!ok) {
        std::string ignored;
        TxtClose(F, ignored);
        Emes += " [SaveHeaderAsVelTextFile]";
    }
    return ok;
}

bool THarData::SaveHARasVelTextFile(const std::string& fName, std::string& Emes) const
{
    TTextFile F;
    bool ok = TxtCreate(F, fName, Emes);
    // The first header that fails ends the loop and its message is kept; null entries are passed
    // over.
    for (int i = 1; ok && i <= HeadCount(); ++i) {
        const TZQHeader* h = GetHeadItem(i);
        if (h != nullptr) ok = h->WriteHeadAsText(F, Emes, 1.0f);
    }
    ok = ok && TxtClose(F, Emes);
    if (!ok) {
        std::string ignored;
        TxtClose(F, ignored);
        Emes += " [SaveHARasVelTextFile]";
    }
    return ok;
}

bool TZQHeader::SomeElmsLessThan(std::string& QList, int32_t& nfound, float lolim, int32_t nmax, char delimchar,
                                 std::string& Emes) const
{
    Emes.clear();
    QList.clear();
    nfound = 0;
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    const int ndim = std::min(OrigNDim, 7);
    std::string heading;
    for (int j = 1; j <= ndim; ++j)
        heading += (TrimCtl(SetNames[8 - j]).empty() ? "index " + std::to_string(j) : SetNames[8 - j]) + delimchar;
    heading += "\tValue";
    std::string lines;
    const std::span<const float> cells = RealMat.Cells();
    const bool scanned = (FHeadTypeCode == "RE" || FHeadTypeCode == "DE") &&
                         static_cast<int64_t>(cells.size()) == DimsElemCount(OrigDims);
    std::array<int32_t, 8> ix{};
    ix.fill(1);
    for (std::size_t p = 0; scanned && p < cells.size() && nfound < nmax; ++p) {
        if (p > 0) {
            // Moves the indexes along with p, dimension 1 fastest as in the flat store: in a 2 x 3
            // matrix p = 0, 1, 2 are (1,1), (2,1), (1,2). Cells that are not listed must be
            // counted too, so this comes before the test of the value.
            for (int j = 1; j <= 7 && ++ix[static_cast<std::size_t>(j)] > OrigDims[8 - j]; ++j)
                ix[static_cast<std::size_t>(j)] = 1;
        }
        if (cells[p] >= lolim) continue;
        lines += "\r\n";
        for (int j = 1; j <= ndim; ++j) lines += ElementLabel(SetElements[8 - j], ix[static_cast<std::size_t>(j)], delimchar);
        lines += " \t" + RealToText(cells[p]);
        ++nfound;
    }
    const std::string limit = RealToText(lolim);
    // The scan stops at nmax, so reaching it leaves open whether more cells would qualify: with
    // nmax 10 and exactly 10 hits the text says "The first 10".
    if (nfound == 0) QList = "There were NO elements less than " + limit;
    else if (nfound < nmax)
        QList = "There were " + std::to_string(nfound) + " elements less than " + limit + ", as follows:\r\n" +
                heading + lines;
    else QList = "The first " + std::to_string(nfound) + " elements less than " + limit + " were:\r\n" + heading + lines;
    return true;
}

}  // namespace telvorn
