/*
 * Maps strings to integers by giving the shared templates a string hash and m_str::equals as key
 * test. The two must agree: find compares hashes first, so keys that count as equal need equal
 * hashes.
 */
#include "core/zq_dict_str_int.h"

#include "core/freeform_line.h"

namespace zq_dict_str_int {

namespace common = zq_dict_common;

namespace {

auto same_key(const m_str::str& key)
{
    // Captures key by reference; use the test only while key lives.
    return [&key](const m_str::str& stored) { return m_str::equals(stored, key); };
}

const dict_str_int::item* lookup(const dict_str_int& dict, const m_str::str& key)
{
    return common::find(dict, m_str::joaat_hash_str(key), same_key(key));
}

}  // namespace

dict_str_int create_dict(std::int32_t volume, std::string_view dname)
{
    dict_str_int dict;
    common::create(dict, volume, dname);
    return dict;
}

void dict_str_int_set(dict_str_int& dict, const m_str::str& key, std::int32_t val)
{
    const std::int64_t h = m_str::joaat_hash_str(key);
    if (auto* entry = common::find(dict, h, same_key(key))) {
        // The key keeps the spelling it was first added with: setting "abc" after "ABC" changes
        // the value listed under "ABC".
        entry->val = val;
        return;
    }
    common::insert_new(dict, m_str::str(key.view()), val, h);
}

std::int32_t dict_str_int_get(const dict_str_int& dict, const m_str::str& key, std::optional<std::int32_t> default_val)
{
    if (const auto* entry = lookup(dict, key)) return entry->val;
    // The default is not added, so haskey stays false for this key.
    if (default_val) return *default_val;
    freeform::line().text("KEY ERROR: ").text(key.view()).write();
    // Does not return, so no value is needed after it.
    common::key_not_found();
}

bool dict_str_int_haskey(const dict_str_int& dict, const m_str::str& key) { return lookup(dict, key) != nullptr; }

void dict_str_int_del(dict_str_int& dict, const m_str::str& key)
{
    // A missing key changes nothing, and the bucket count never shrinks.
    common::remove(dict, m_str::joaat_hash_str(key), same_key(key));
}

std::int32_t dict_str_int_size(const dict_str_int& dict) { return static_cast<std::int32_t>(dict.dict_size); }

void dict_str_int_items(const dict_str_int& dict, std::vector<str_int_key_val>& ki_pairs)
{
    // A created but empty dictionary passes and gives an empty ki_pairs; one without buckets
    // stops.
    if (dict.hash_entries.empty()) common::not_initialized();
    ki_pairs.clear();
    ki_pairs.reserve(static_cast<std::size_t>(dict.dict_size));
    common::for_each_item(dict, [&](const m_str::str& key, std::int32_t val) {
        ki_pairs.push_back({m_str::str(key.view()), val});
    });
}

void dict_str_int_destroy(dict_str_int& dict) { common::destroy(dict); }

}  // namespace zq_dict_str_int
