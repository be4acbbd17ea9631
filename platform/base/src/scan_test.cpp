#include "base/scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    std::u16string_view text;
    int read;
    std::vector<int> values;  // what the first `read` values must be
};

TEST(ScanIntegers, SwscanfSemantics) {
    const Case cases[] = {
        {u"10 20 300 400", 4, {10, 20, 300, 400}},
        {u"  -10\t+20\n-300 0", 4, {-10, 20, -300, 0}},
        {u"10 20", 2, {10, 20}},  // short input
        {u"", 0, {}},
        {u"abc 1 2 3", 0, {}},     // garbage first
        {u"1 2 x3 4", 2, {1, 2}},  // stops at the first failure
        {u"1,2,3,4", 1, {1}},
        {u"5 - 6", 1, {5}},                  // a lone sign is no number
        {u"7 8 9 10 11", 4, {7, 8, 9, 10}},  // reads no more than asked
        {u"2147483647 -2147483648", 2, {2147483647, -2147483648}},
        {u"1 2147483648 3 4", 1, {1}},  // overflow fails the field
        {u"-2147483649", 0, {}},
        {u"99999999999999999999999 1", 0, {}},
    };
    for (const Case& c : cases) {
        int values[4] = {-99, -99, -99, -99};
        EXPECT_EQ(base::ScanIntegers(c.text, values, 4), c.read)
            << std::string(c.text.begin(), c.text.end());
        for (int i = 0; i < 4; ++i) {
            const int expected = i < c.read ? c.values[static_cast<std::size_t>(i)] : -99;
            EXPECT_EQ(values[i], expected) << "field " << i;
        }
    }
}

}  // namespace
