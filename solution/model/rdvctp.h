// The change types of a solution file's variables: 'p' percentage, 'c' ordinary change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// Fills bvctp for numbvc variables; found whether the file holds them.
void rdvctp(const sl4_file::handle& file, std::int32_t numbvc, std::span<char> bvctp, bool& found,
            platform::ftext& errmes);
