// Checks of a header's set details and of the header list before writing,
// and the set names given to arguments without one.
#include "harfile.h"

namespace telvorn {

namespace {

std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

}  // namespace

// Emes ends up empty on success; otherwise it holds the first fault found, followed by the
// header's name and both type codes.
bool TZQHeader::ValidREDetails(std::string& Emes) const
{
    Emes.clear();
    const TREDetails& d = redetails;
    if (!d.stknow) Emes = "stknow false";
    else if (!d.AcDmKn) Emes = "acdmkn false";
    else if (d.AcDim != OrigNDim) Emes = "acdim<>OrigNDim";
    // Runs only when the checks above passed, so AcDim is known and equals OrigNDim here; it stops
    // at the first fault so that a later argument can't overwrite the message.
    for (int i = 1; Emes.empty() && i <= std::min(d.AcDim, 7); ++i) {
        // A blank set name fails whatever the status; status "e" also needs a positive element
        // number and an element name.
        if (d.StName[i].empty()) Emes = "StName blank";
        else if (d.RDelst[i] == 'e' && d.ElNo[i] <= 0) Emes = "elno<=0";
        else if (d.RDelst[i] == 'e' && d.eltnam[i].empty()) Emes = "eltnam blank";
        else if (d.RDelst[i] != 'k' && d.RDelst[i] != 'u' && d.RDelst[i] != 'e') Emes = "RDelst not e,u, or k";
    }
    if (Emes.empty()) return true;
    Emes += " Header:" + quoted(Header) + " HeadType:" + quoted(FHeadTypeCode) + " OrgHeadType:" +
            quoted(OrgHeadType) + " [ValidREDetails]";
    return false;
}

bool TZQHeader::CheckDupeSetSize(std::string& Emes) const
{
    Emes.clear();
    if ((FHeadTypeCode != "RE" && FHeadTypeCode != "DE") || OrigNDim < 2) return true;
    for (int i = 2; i <= std::min(OrigNDim, 7); ++i) {
        // Argument i sits at entry 8 - i: for i = 3 and j = 1, entries 5 and 7 are compared.
        const std::string& name = SetNames[8 - i];
        if (name.empty()) continue;
        for (int j = 1; j < i; ++j) {
            // Repeating a set is fine at equal size: 10 and 10 pass, 10 and 12 fail.
            if (SetNames[8 - j] != name || OrigDims[8 - j] == OrigDims[8 - i]) continue;
            Emes = "Header " + Header + " has two sets named " + name + " with different sizes.";
            return false;
        }
    }
    return true;
}

void FillUnkSetNames(TREDetails& Details, const TDims& Dims)
{
    // Dims is reversed but StName is not: a blank argument 1 with Dims[7] = 12 becomes "Unk12".
    // Blank arguments of equal size share a name.
    for (int i = 1; i <= std::min(Details.AcDim, 7); ++i)
        if (Details.StName[i].empty()) Details.StName[i] = "Unk" + std::to_string(Dims[8 - i]);
    // ValidREDetails rejects details whose stknow is false.
    Details.stknow = true;
}

bool THarData::FindDupeHeds(std::string& Head, int& H1, int& H2) const
{
    // Both positions stay 0 when no duplicate exists, while Head is left untouched.
    H1 = H2 = 0;
    for (int i = 1; i <= HeadCount(); ++i) {
        const TZQHeader* a = GetHeadItem(i);
        if (a == nullptr) continue;
        const std::string name = NormalizeHeaderName(a->Header);
        for (int j = i + 1; j <= HeadCount(); ++j) {
            const TZQHeader* b = GetHeadItem(j);
            if (b == nullptr || NormalizeHeaderName(b->Header) != name) continue;
            Head = name;
            H1 = i;
            H2 = j;
            return true;
        }
    }
    return false;
}

bool THarData::CheckHarFile(std::string& Emes)
{
    Emes.clear();
    for (int i = 1; i <= HeadCount(); ++i) {
        TZQHeader* h = GetHeadItem(i);
        if (h == nullptr || IsXXName(UpperCaseLoc(h->Header, false))) continue;
        // CheckHeaderName may alter its argument, so it gets a copy and the message quotes the
        // name as stored.
        std::string name = h->Header;
        std::string msg;
        if (!CheckHeaderName(name, msg)) {
            Emes = "Header no " + std::to_string(i) + ", " + quoted(h->Header) + " is illegal: \r\n" + msg;
            return true;
        }
        // Headers ahead of an illegal one keep their upper-cased names.
        h->Header = UpperCaseLoc(h->Header, false);
    }
    std::string head;
    int h1 = 0;
    int h2 = 0;
    // Names skipped above as XX names do take part in this search.
    if (FindDupeHeds(head, h1, h2))
        Emes = "Header " + quoted(head) + " appears twice, at positions " + std::to_string(h1) + " and " +
               std::to_string(h2);
    return true;
}

}  // namespace telvorn
