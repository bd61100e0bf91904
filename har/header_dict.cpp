/*
 * Compares and hashes keys without regard to the case of ASCII letters; both go through the same
 * fold, so keys that compare equal also hash equal.
 */
#include "har/header_dict.h"

namespace header_dict {

namespace {

unsigned char fold(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool keys_equal(const m_str::str& a, const m_str::str& b)
{
    const std::string_view x = a.view();
    const std::string_view y = b.view();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i] && fold(x[i]) != fold(y[i])) return false;
    return true;
}

std::int64_t key_hash(const m_str::str& key)
{
    std::uint32_t h = 0;
    for (const char c : key.view()) {
        h += fold(c);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    // Widened from an unsigned 32-bit value, so it is never negative and its remainder by a bucket
    // count is a valid index.
    return static_cast<std::int64_t>(h);
}

}  // namespace header_dict
