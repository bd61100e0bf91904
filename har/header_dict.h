// The one dictionary design of the header model: a chained hash dictionary
// with case-blind `str` keys (the first spelling is kept), shared values, an
// optional insertion-order list and doubling of the bucket array.
//
// Iteration order (keys, items): an ordered dictionary yields insertion
// order; an unordered one yields bucket 1..n, each chain from its head. New
// entries go to the head of their chain and regrowth moves chains entry by
// entry to the heads of the new buckets, so the order is fixed by the
// sequence of insertions, deletions and regrowths. The version-3 writer puts
// sub-headers on file in this order, so it must not change.
//
// Instantiated by m_dict_str_header_info, m_dict_str_header_index and
// m_dict_str_dict_str_header_index. A dictionary is reached through a
// std::shared_ptr: copying the pointer retains it, resetting releases it, and
// the last release frees every entry (each entry holds one share of its
// value). A dictionary always has at least one bucket.
//
// Entries live in blocks that the dictionary owns (the first of 8 entries,
// each next one twice as large, up to 1024): a header's dictionary of a few
// sub-headers takes one allocation for all its entries, a file's dictionary
// of thousands of headers a few dozen, and all of them go back at once with
// the dictionary. A deleted entry's place is reused by the next insertion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/m_str.h"
#include "platform/process_end.h"

namespace header_dict {

// Dictionaries grow when entries per bucket pass this (a 4-byte real constant).
inline constexpr double growth_ratio = static_cast<double>(0.666f);
inline constexpr std::int32_t max_buckets = 1000000;

template <class V>
class dict {
public:
    using value_ptr = std::shared_ptr<V>;
    struct key_val {
        m_str::str key;
        value_ptr val;
    };

    explicit dict(std::int32_t volume = 25, std::string_view dname = "UNKNOWN", bool ordered = false)
        : ordereddict(ordered), dict_name(dname),
          hash_entries_(static_cast<std::size_t>(volume < 1 ? 1 : volume), nullptr)
    {
    }
    dict(const dict&) = delete;
    dict& operator=(const dict&) = delete;
    ~dict() { clear(); }

    const bool ordereddict;
    const m_str::str dict_name;

    // Inserts key with val, or replaces the value of an equal key (which keeps
    // its spelling, chain place and order place).
    void set(const m_str::str& key, value_ptr val, std::optional<std::int64_t> hash = std::nullopt)
    {
        if (!val) platform::immediate_stop("ERROR: dict value is not associated");
        const std::int64_t h = hash ? *hash : m_str::joaat_hash_str(key);
        if (item* e = find(key, h)) {
            e->val = std::move(val);
            return;
        }
        grow_if_needed();
        item* fresh = take_item();
        fresh->key = key;
        fresh->hash = h;
        fresh->val = std::move(val);
        item*& head = hash_entries_[bucket_of(h)];
        fresh->next = head;
        head = fresh;
        dict_size_ += 1;
        if (ordereddict) link_last(fresh);
    }

    // The stored value, or null when the key is missing.
    value_ptr get(const m_str::str& key, std::optional<std::int64_t> hash = std::nullopt) const
    {
        const item* e = find(key, hash ? *hash : m_str::joaat_hash_str(key));
        return e ? e->val : nullptr;
    }

    bool haskey(const m_str::str& key, std::optional<std::int64_t> hash = std::nullopt) const
    {
        return find(key, hash ? *hash : m_str::joaat_hash_str(key)) != nullptr;
    }

    // Whether a key equal to the text is held (no key made for the asking);
    // hash: its hash (m_str::joaat_hash_text).
    bool haskey_text(std::string_view text, std::int64_t h) const
    {
        for (const item* e = hash_entries_[bucket_of(h)]; e != nullptr; e = e->next)
            if (e->hash == h && m_str::equal_folded(e->key.view(), text)) return true;
        return false;
    }

    // Removes the entry of an equal key; no effect when there is none.
    void del(const m_str::str& key)
    {
        const std::int64_t h = m_str::joaat_hash_str(key);
        item** link = &hash_entries_[bucket_of(h)];
        while (*link && !((*link)->hash == h && m_str::equals((*link)->key, key))) link = &(*link)->next;
        if (!*link) return;
        item* e = *link;
        if (ordereddict) unlink_order(e);
        *link = e->next;
        give_back(e);
        dict_size_ -= 1;
    }

    std::int32_t size() const { return dict_size_; }
    std::int32_t bucket_count() const { return static_cast<std::int32_t>(hash_entries_.size()); }

    std::vector<m_str::str> keys() const
    {
        std::vector<m_str::str> out;
        out.reserve(static_cast<std::size_t>(dict_size_));
        for_each([&](const item& e) { out.push_back(e.key); });
        return out;
    }

    std::vector<key_val> items() const
    {
        std::vector<key_val> out;
        out.reserve(static_cast<std::size_t>(dict_size_));
        for_each([&](const item& e) { out.push_back(key_val{e.key, e.val}); });
        return out;
    }

    // Sets every entry of other (in its bucket order) into this dictionary.
    void extend(const dict& other)
    {
        for (const item* head : other.hash_entries_)
            for (const item* e = head; e != nullptr; e = e->next) set(e->key, e->val, e->hash);
    }

    // Removes every entry and keeps the buckets. An ordered dictionary lets
    // go of its values in insertion order first: values made one after the
    // other lie one after the other in memory, and freeing them in that order
    // is several times cheaper than in bucket order.
    void clear()
    {
        if (ordereddict)
            for (item* e = ord_first_; e != nullptr; e = e->ord_next) e->val.reset();
        for (item*& head : hash_entries_) {
            item* e = head;
            head = nullptr;
            while (e) {
                item* rest = e->next;
                give_back(e);
                e = rest;
            }
        }
        ord_first_ = ord_last_ = nullptr;
        dict_size_ = 0;
    }

private:
    struct item {
        m_str::str key;
        value_ptr val;
        std::int64_t hash = 0;
        item* ord_prev = nullptr;
        item* ord_next = nullptr;
        item* next = nullptr;  // next in the chain, or in the list of free places
    };

    static constexpr std::size_t first_block = 8;
    static constexpr std::size_t largest_block = 1024;

    // A free place for a new entry: a deleted entry's, else the next unused
    // one of the last block, else the first of a new block.
    item* take_item()
    {
        if (item* e = free_items_) {
            free_items_ = e->next;
            e->next = nullptr;
            return e;
        }
        if (blocks_.empty() || used_in_block_ == block_size_) {
            block_size_ = blocks_.empty() ? first_block : std::min(2 * block_size_, largest_block);
            blocks_.push_back(std::make_unique<item[]>(block_size_));
            used_in_block_ = 0;
        }
        return &blocks_.back()[used_in_block_++];
    }

    // Lets go of an entry's key and value and keeps its place for reuse.
    void give_back(item* e)
    {
        e->val.reset();
        e->key = m_str::str();
        e->hash = 0;
        e->ord_prev = e->ord_next = nullptr;
        e->next = free_items_;
        free_items_ = e;
    }

    std::size_t bucket_of(std::int64_t h) const
    {
        return static_cast<std::size_t>(h % static_cast<std::int64_t>(hash_entries_.size()));
    }

    item* find(const m_str::str& key, std::int64_t h) const
    {
        for (item* e = hash_entries_[bucket_of(h)]; e != nullptr; e = e->next)
            if (e->hash == h && m_str::equals(e->key, key)) return e;
        return nullptr;
    }

    void grow_if_needed()
    {
        const auto n = static_cast<std::int64_t>(hash_entries_.size());
        if (!(static_cast<double>(dict_size_) / static_cast<double>(n) > growth_ratio) || 2 * n > max_buckets)
            return;
        std::vector<item*> grown(static_cast<std::size_t>(2 * n), nullptr);
        std::int32_t recount = 0;
        for (item* head : hash_entries_) {
            item* e = head;
            while (e) {
                item* rest = e->next;
                item*& target = grown[static_cast<std::size_t>(e->hash % (2 * n))];
                e->next = target;
                target = e;
                recount += 1;
                e = rest;
            }
        }
        hash_entries_ = std::move(grown);
        if (recount != dict_size_) platform::immediate_stop("ERROR: somehow old and new have different sizes");
    }

    void link_last(item* e)
    {
        if (ord_last_ == nullptr) {
            ord_first_ = e;
        } else {
            ord_last_->ord_next = e;
            e->ord_prev = ord_last_;
        }
        ord_last_ = e;
    }

    void unlink_order(item* e)
    {
        (e->ord_prev ? e->ord_prev->ord_next : ord_first_) = e->ord_next;
        (e->ord_next ? e->ord_next->ord_prev : ord_last_) = e->ord_prev;
    }

    template <class F>
    void for_each(F&& f) const
    {
        if (ordereddict) {
            for (const item* e = ord_first_; e != nullptr; e = e->ord_next) f(*e);
            return;
        }
        for (const item* head : hash_entries_)
            for (const item* e = head; e != nullptr; e = e->next) f(*e);
    }

    std::vector<item*> hash_entries_;
    std::vector<std::unique_ptr<item[]>> blocks_;
    std::size_t block_size_ = 0;
    std::size_t used_in_block_ = 0;
    item* free_items_ = nullptr;
    std::int32_t dict_size_ = 0;
    item* ord_first_ = nullptr;
    item* ord_last_ = nullptr;
};

// The init operation of every instance: replaces what d held by a new
// dictionary (25 buckets and "UNKNOWN" unless given; unordered unless asked).
template <class V>
void init(std::shared_ptr<dict<V>>& d, std::optional<std::int32_t> volume, std::optional<std::string_view> dname,
          std::optional<bool> ordered)
{
    d.reset();
    d = std::make_shared<dict<V>>(volume.value_or(25), dname.value_or("UNKNOWN"), ordered.value_or(false));
}

}  // namespace header_dict
