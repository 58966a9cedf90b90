/*
 * Tests conversion between UTF-8 and the Windows-1251 code page in both directions, including
 * unmappable and malformed input, and RoundHalfEven's rounding of halves.
 */
#include <gtest/gtest.h>

#include "vcl/cp1251.h"

using namespace vcl;

TEST(Cp1251, RoundTripOfRussianText) {
    const std::string text = "Ёжик съел ёлку: АБВ абв ЧЁРНЫЕ №1";
    std::string bytes = Utf8ToCp1251(text);
    EXPECT_EQ(bytes.substr(0, 4), "\xA8\xE6\xE8\xEA");
    EXPECT_EQ(Cp1251ToUtf8(bytes), text);
    EXPECT_EQ(Utf8ToCp1251("Я"), "\xDF");
    EXPECT_EQ(Utf8ToCp1251("а"), "\xE0");
}

TEST(Cp1251, UnknownAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("漢"), "?");
    // A lone two-byte lead byte and a stray continuation byte each become one question mark, and
    // the bytes around them survive.
    EXPECT_EQ(Utf8ToCp1251(std::string("\xD0", 1)), "?");
    EXPECT_EQ(Utf8ToCp1251(std::string("a\x80z", 3)), "a?z");
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    // Halves go to the even side: 2.5 gives 2 and 837.5 gives 838, while 2.4999 simply rounds
    // down.
    for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{44.44, 44},
                   Case{837.5, 838}, Case{461.5, 462}, Case{112.5, 112}, Case{2.4999, 2}})
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}
