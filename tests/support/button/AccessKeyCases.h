#pragma once

#include <span>

namespace murvo::button::test {

// Captions and the access key each gives: the character after the last "&"
// that is not half of a "&&" pair.
struct AccessKeyCase {
    const char* label;
    const char* caption;
    const char* key;
};

std::span<const AccessKeyCase> accessKeyCases();

}  // namespace murvo::button::test
