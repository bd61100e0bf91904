/*
 * Maps integer vectors to integer vectors by giving the shared templates a hash and an equality
 * test for each key operation. A dictionary needs create_dict before entries are set or listed,
 * while a lookup without buckets simply finds nothing.
 */
#include "core/zq_dict_ivec_ivec.h"

#include "core/freeform_line.h"

namespace zq_dict_ivec_ivec {

namespace common = zq_dict_common;

namespace {

auto same_key(const ivec& key)
{
    // Holds key by reference, so the test must not outlive it. Lengths count too: {1, 2} does not
    // match {1, 2, 0}.
    return [&key](const ivec& stored) { return stored == key; };
}

const dict_ivec_ivec::item* lookup(const dict_ivec_ivec& dict, const ivec& key)
{
    return common::find(dict, common::joaat_hash_words(key), same_key(key));
}

}  // namespace

dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::int32_t volume, std::string_view dname)
{
    dict_ivec_ivec dict;
    common::create(dict, volume, dname);
    dict.key_dim = keydim;
    dict.val_dim = valdim;
    return dict;
}

void dict_ivec_ivec_set(dict_ivec_ivec& dict, const ivec& key, const ivec& val)
{
    const std::int64_t h = common::joaat_hash_words(key);
    if (auto* entry = common::find(dict, h, same_key(key))) {
        // Replacing in place leaves the entry count and listing order unchanged.
        entry->val = val;
        return;
    }
    // insert_new does not look for duplicates, so the search above must come first.
    common::insert_new(dict, key, val, h);
}

ivec dict_ivec_ivec_get(const dict_ivec_ivec& dict, const ivec& key, std::optional<std::int32_t> default_val)
{
    if (const auto* entry = lookup(dict, key)) return entry->val;
    // A negative val_dim would turn into a huge size without the max. With val_dim 3 and default 7
    // the result is {7, 7, 7}, which is not stored.
    if (default_val) return ivec(static_cast<std::size_t>(std::max(dict.val_dim, 0)), *default_val);
    freeform::line report;
    report.text("KEY ERROR: ");
    for (std::int32_t x : key) report.number(x);
    report.write();
    common::key_not_found();
}

bool dict_ivec_ivec_haskey(const dict_ivec_ivec& dict, const ivec& key) { return lookup(dict, key) != nullptr; }

void dict_ivec_ivec_del(dict_ivec_ivec& dict, const ivec& key)
{
    common::remove(dict, common::joaat_hash_words(key), same_key(key));
}

std::int32_t dict_ivec_ivec_size(const dict_ivec_ivec& dict) { return static_cast<std::int32_t>(dict.dict_size); }

void dict_ivec_ivec_items(const dict_ivec_ivec& dict, std::vector<ivec_ivec_key_val>& ki_pairs)
{
    // Tested here so that the stop comes before the count line is written.
    if (dict.hash_entries.empty()) common::not_initialized();
    freeform::line().number8(dict.dict_size).write();
    ki_pairs.clear();
    ki_pairs.reserve(static_cast<std::size_t>(dict.dict_size));
    common::for_each_item(dict, [&](const ivec& key, const ivec& val) { ki_pairs.push_back({key, val}); });
}

void dict_ivec_ivec_destroy(dict_ivec_ivec& dict) { common::destroy(dict); }

}  // namespace zq_dict_ivec_ivec
