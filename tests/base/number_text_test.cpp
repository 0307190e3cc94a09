/*
 * Tests the number text helpers. NumberText writes one leading blank before a number that is not
 * negative. LeadingNumber reads the number at the start of a text after blanks and clamps it to
 * the long long range. WholeNumber accepts only an optional single sign followed by digits. The
 * last test checks that LeadingNumber reads back every NumberText output, the smallest long long
 * included.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace altavex {
namespace {

TEST(NumberText, NonNegativeNumbersGetOneLeadingBlank) {
    EXPECT_EQ(NumberText(5), " 5");
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(127), " 127");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(NumberText(-127), "-127");
}

TEST(LeadingNumber, ReadsTheLeadingNumberAfterBlanks) {
    const struct {
        const char* text;
        long long expected;
    } cases[] = {
        {" 5", 5}, {"  7", 7}, {"\t12", 12}, {"-3", -3}, {"+4", 4},  {"42abc", 42}, {"abc", 0},
        {"", 0},   {"   ", 0}, {"-", 0},     {"- 5", 0}, {"5 6", 5}, {"007", 7},    {"3.9", 3},
    };
    for (const auto& c : cases) {
        // Reading stops at the first non-digit. No digit straight after the sign gives 0, so "- 5"
        // is 0 because a blank separates them.
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(LeadingNumber, SaturatesInsteadOfOverflowing) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    EXPECT_EQ(LeadingNumber("9223372036854775807"), kMax);
    // One past the maximum clamps to it rather than wrapping.
    EXPECT_EQ(LeadingNumber("9223372036854775808"), kMax);
    EXPECT_EQ(LeadingNumber("99999999999999999999999"), kMax);
    EXPECT_EQ(LeadingNumber("-9223372036854775808"), kMin);
    EXPECT_EQ(LeadingNumber("-99999999999999999999999"), kMin);
}

TEST(WholeNumber, TakesOnlyASignAndDigits) {
    const struct {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"+-1", std::nullopt},
        {"-+1", std::nullopt},
        {"++1", std::nullopt},
        {"--1", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"1.0", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : cases) {
        // Any blank, a second sign, a dot or overflow gives no value, where LeadingNumber would
        // still return a number.
        EXPECT_EQ(WholeNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(NumberText, ReadsBackWhatItWrites) {
    for (const long long value : {0LL, 1LL, -1LL, 4LL, -127LL, 32767LL, std::numeric_limits<long long>::min()}) {
        EXPECT_EQ(LeadingNumber(NumberText(value)), value);
    }
}

}  // namespace
}  // namespace altavex
