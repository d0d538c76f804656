/*
 * Supplies a fixed table of captions, each with the access key expected from it.
 */
#include "AccessKeyCases.h"

namespace murvo::button::test {

std::span<const AccessKeyCase> accessKeyCases() {
    // Static, because the returned span owns nothing and refers to this array.
    static const AccessKeyCase cases[] = {
        {"plain", "&Save", "S"},
        {"a pair is a literal ampersand", "A&&B&C", "C"},
        {"the last marker wins", "&Open &File", "F"},
        {"a marker at the end", "Save&", ""},
        {"only a pair", "&&", ""},
        {"no marker", "Apply", ""},
        {"a pair then a marker", "&&&X", "X"},
    };
    return cases;
}

}  // namespace murvo::button::test
