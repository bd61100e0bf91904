// Read, write, display, file and transfer tables: every call allocates its
// arrays afresh at the new capacity ("d" releases them first, contents lost).
#include "modelgen/krkxcom1.h"

#include <algorithm>

#include "modelgen/alloc_family.h"

namespace krkxcom1 {

namespace {

using alloc_family::member;
using alloc_family::slot;

// Each list groups arrays that share one capacity and are released and allocated together. They
// are held as pointers to the common base slot, which lets arrays of different element types stand
// in one list.
slot* const transfer_table[] = {&trhd, &trfln1, &trfln2, &trifheaderexists};
slot* const kralds_arrays[] = {&dslb, &dscsn, &dsastp, &dssm, &dsarg, &dsseteltisin};
// The same arrays as kralds_arrays without dsastp and dssm. Both lists are sized by mmnds, so
// kxalds leaves those two arrays untouched.
slot* const kxalds_arrays[] = {&dslb, &dscsn, &dsarg, &dsseteltisin};
// Released in one order, allocated in the table's.
slot* const write_release[] = {&wrlb, &wrcsn,  &wrfln, &wrvltp,  &wrhd,    &wrln,          &wrarg,
                               &wrseteltisin, &wrvar, &wrtp, &wrmaptp, &wrtabletype, &numcvwritetable};
// Holds the same thirteen arrays as write_release, with wrvltp later. An array added to one list
// must go into the other as well, or a "d" call would allocate it without having released it.
slot* const write_allocate[] = {&wrlb, &wrcsn, &wrfln, &wrhd,    &wrln,        &wrvltp,         &wrarg,
                                &wrseteltisin, &wrvar, &wrtp, &wrmaptp, &wrtabletype, &numcvwritetable};
// Second-level arrays, handled after the write table because they take their size from mmnwr.
slot* const kralwr_arrays[] = {&wrastp, &wrsm};
slot* const read_table[] = {&rdcsn, &rdfln, &rdinit, &rdud, &rdtp, &rdifheaderexists, &rdhd, &rdarg, &rdseteltisin,
                            &rdlnm};
slot* const kralrd_arrays[] = {&rdastp, &rdsm};
slot* const kxalrd_arrays[] = {&rddrls, &rdtxor};
slot* const file_table[] = {&fllnam, &flstat, &flanam, &fltyp, &fltoo, &flfm, &flspsp, &fludst, &flsm, &fllb};
slot* const allfl_arrays[] = {&afn, &afs, &flrls, &fludh1, &flntru, &fltempcopy};

}  // namespace

void kraltr(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRALTR", errmes.full()}, transfer_table, mmntr, action, desval);
}

void alltr(std::int32_t n1, platform::ftext& errmes) { kraltr("p", n1, errmes); }

void kralds(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRALDS", errmes.full()}, kralds_arrays, mmnds, action, desval);
}

void kxalds(std::int32_t n1, platform::ftext& errmes)
{
    alloc_family::allocate_once(member{"KXALDS", errmes.full()}, kxalds_arrays, mmnds, n1);
}

void krkxalwr(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    const member m{"KRKXALWR", errmes.full()};
    // An action other than "d" releases nothing here and goes straight on to the allocation.
    if (alloc_family::action_is(action, "d")) alloc_family::release_group(m, write_release);
    // Set before the arrays are allocated, because both the next line and the second step of
    // kralwr take their size from it.
    mmnwr = desval;
    alloc_family::allocate_group(m, write_allocate, mmnwr);
}

void kxalwr(std::int32_t n1, platform::ftext& errmes) { krkxalwr("p", n1, errmes); }

void kralwr(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    // Has to run first: it stores desval in mmnwr, which is the size of wrastp and wrsm below.
    krkxalwr(action, desval, errmes);
    alloc_family::remake_second_level(member{"KRALWR", errmes.full()}, kralwr_arrays, action, mmnwr);
}

void krkxalrd(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRKXALRD", errmes.full()}, read_table, mmnrd, action, desval);
}

void kxalrd(std::int32_t n1, platform::ftext& errmes)
{
    // kxalrd and kralrd build the same read table and differ in what they add: rddrls and rdtxor
    // here, rdastp and rdsm there.
    krkxalrd("p", n1, errmes);
    alloc_family::remake_second_level(member{"KXALRD", errmes.full()}, kxalrd_arrays, "p", mmnrd);
}

void kralrd(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    krkxalrd(action, desval, errmes);
    // The action is handed on unchanged, so a "d" call is a "d" call for both levels.
    alloc_family::remake_second_level(member{"KRALRD", errmes.full()}, kralrd_arrays, action, mmnrd);
}

void kralfl(std::string_view action, std::int32_t desval, platform::ftext& errmes)
{
    alloc_family::reallocate(member{"KRALFL", errmes.full()}, file_table, mmnfl, action, desval);
}

void allfl(std::int32_t n1, platform::ftext& errmes)
{
    kralfl("p", n1, errmes);
    alloc_family::remake_second_level(member{"ALLFL", errmes.full()}, allfl_arrays, "p", mmnfl);
    // Must follow the allocation, which replaces the array and would lose the marks. The other
    // arrays of this group get no start value here.
    std::ranges::fill(fltempcopy.values(), 'n');
}

}  // namespace krkxcom1
