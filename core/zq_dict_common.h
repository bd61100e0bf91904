// The one design of the library's unordered hash dictionaries: an array of
// buckets, each the head of a chain of entries that keep their key's hash.
// A new entry goes to the head of its chain; before a new key is added the
// bucket count doubles when there are more than 0.666 entries per bucket, as
// long as the doubled count stays at most 1,000,000. Entries are listed
// bucket by bucket, each chain from head to tail.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/m_str.h"
#include "platform/process_end.h"

namespace zq_dict_common {

template <class Key, class Val>
struct dict_item {
    Key key;
    Val val;
    std::int64_t hash = 0;
    std::unique_ptr<dict_item> next;
};

template <class Key, class Val>
struct hash_dict {
    using item = dict_item<Key, Val>;

    std::vector<std::unique_ptr<item>> hash_entries;  // the buckets; none before create
    std::int64_t dict_size = 0;
    m_str::str dict_name;

    hash_dict() = default;
    hash_dict(hash_dict&&) noexcept = default;
    hash_dict& operator=(hash_dict&&) noexcept = default;
    ~hash_dict() { free_chains(hash_entries); }

    std::int64_t bucket_count() const { return static_cast<std::int64_t>(hash_entries.size()); }

    // Frees the chains one entry at a time (no recursion down a long chain).
    static void free_chains(std::vector<std::unique_ptr<item>>& buckets)
    {
        for (auto& head : buckets) {
            while (head) head = std::move(head->next);
        }
    }
};

inline constexpr std::int64_t max_buckets = 1000000;
// The single-precision value of 0.666, as the growth test has it.
inline constexpr double growth_load = 0.6660000085830688;

// One-at-a-time hash of 32-bit words (the integers of a key).
std::int64_t joaat_hash_words(const std::vector<std::int32_t>& key);
// "ERROR: dict is not initialized".
[[noreturn]] void not_initialized();
// "ERROR: key not in dict, ..." after the caller's KEY ERROR line.
[[noreturn]] void key_not_found();
// Notice of a destroy without buckets.
void destroy_notice(const m_str::str& dict_name);

template <class D>
void create(D& dict, std::int32_t volume, std::string_view dname)
{
    D::free_chains(dict.hash_entries);
    dict.hash_entries = std::vector<std::unique_ptr<typename D::item>>(static_cast<std::size_t>(std::max(volume, 1)));
    dict.dict_size = 0;
    dict.dict_name = m_str::str(dname);
}

inline std::size_t bucket_of(std::int64_t hash, std::size_t count)
{
    return static_cast<std::size_t>(hash % static_cast<std::int64_t>(count));
}

// The entry whose hash is h and whose key matches, or nullptr.
template <class D, class Match>
typename D::item* find(const D& dict, std::int64_t h, Match matches)
{
    if (dict.hash_entries.empty()) return nullptr;
    for (auto* entry = dict.hash_entries[bucket_of(h, dict.hash_entries.size())].get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->hash == h && matches(entry->key)) return entry;
    }
    return nullptr;
}

// Doubles the buckets, relinking every entry at the head of its new chain.
template <class D>
void grow(D& dict)
{
    const std::size_t count = dict.hash_entries.size() * 2;
    std::vector<std::unique_ptr<typename D::item>> buckets(count);
    const std::int64_t before = dict.dict_size;
    dict.dict_size = 0;
    for (auto& head : dict.hash_entries) {
        while (head) {
            std::unique_ptr<typename D::item> entry = std::move(head);
            head = std::move(entry->next);
            auto& target = buckets[bucket_of(entry->hash, count)];
            entry->next = std::move(target);
            target = std::move(entry);
            ++dict.dict_size;
        }
    }
    dict.hash_entries = std::move(buckets);
    if (dict.dict_size != before) platform::immediate_stop("ERROR: somehow old and new have different sizes");
}

template <class D, class Key, class Val>
void insert_new(D& dict, Key key, Val val, std::int64_t h)
{
    if (dict.hash_entries.empty()) not_initialized();
    const auto n = static_cast<std::int64_t>(dict.hash_entries.size());
    if (static_cast<double>(dict.dict_size) / static_cast<double>(n) > growth_load && 2 * n <= max_buckets) grow(dict);
    auto entry = std::make_unique<typename D::item>();
    entry->key = std::move(key);
    entry->val = std::move(val);
    entry->hash = h;
    auto& head = dict.hash_entries[bucket_of(h, dict.hash_entries.size())];
    entry->next = std::move(head);
    head = std::move(entry);
    ++dict.dict_size;
}

// Unlinks and frees the matching entry, if there is one.
template <class D, class Match>
void remove(D& dict, std::int64_t h, Match matches)
{
    if (dict.hash_entries.empty()) return;
    std::unique_ptr<typename D::item>* link = &dict.hash_entries[bucket_of(h, dict.hash_entries.size())];
    while (*link) {
        if ((*link)->hash == h && matches((*link)->key)) {
            *link = std::move((*link)->next);
            --dict.dict_size;
            return;
        }
        link = &(*link)->next;
    }
}

// Calls visit(key, val) for each entry in bucket order, each chain from head to tail.
template <class D, class Visit>
void for_each_item(const D& dict, Visit visit)
{
    if (dict.hash_entries.empty()) not_initialized();
    for (const auto& head : dict.hash_entries) {
        for (auto* entry = head.get(); entry != nullptr; entry = entry->next.get()) visit(entry->key, entry->val);
    }
}

template <class D>
void destroy(D& dict)
{
    if (dict.hash_entries.empty()) {
        destroy_notice(dict.dict_name);
        return;
    }
    D::free_chains(dict.hash_entries);
    std::vector<std::unique_ptr<typename D::item>>().swap(dict.hash_entries);
    dict.dict_size = 0;
    dict.dict_name.destroy();
}

}  // namespace zq_dict_common
