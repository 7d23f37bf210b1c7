/*
 * Checks a formatter that takes a translation, the English text and the arguments. English acts as
 * the contract: the translation is used only if its specifiers take the same arguments, otherwise
 * English is formatted instead.
 */
#include "frame/text/LocalizedFormat.h"

#include <gtest/gtest.h>

using Arg = LocalizedFormat::Argument;

TEST(LocalizedFormat, FormatsTheTranslationWhenItsSpecifiersMatch)
{
    struct Case {
        const char* translation;
        const char* english;
        std::vector<Arg> args;
        const char* expected;
    };
    // Matching goes by argument, not by order of appearance: "%2$@ von %1$@" with "3" and "20"
    // gives "20 von 3". A doubled percent sign takes no argument.
    const Case cases[] = {
        {"Lösen (%d)", "Solve (%d)", {Arg{3LL}}, "Lösen (3)"},
        {"%@ : %@", "%@:%@", {Arg{std::string("02")}, Arg{std::string("07")}}, "02 : 07"},
        {"Zeit %.2f s", "Time %.2f s", {Arg{7.899}}, "Zeit 7.90 s"},
        // A translation may reorder arguments with positional specifiers.
        {"%2$@ von %1$@", "%1$@ of %2$@", {Arg{std::string("3")}, Arg{std::string("20")}}, "20 von 3"},
        {"100%% fertig", "100%% done", {}, "100% fertig"},
        {"%02d:%02d", "%02d:%02d", {Arg{1LL}, Arg{5LL}}, "01:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizedFormat::format(c.translation, c.english, c.args), c.expected) << c.translation;
}

TEST(LocalizedFormat, FallsBackToEnglishWhenTheTranslationTakesOtherArguments)
{
    struct Case {
        const char* translation;
        const char* expected;
    };
    // Each row is checked against the one integer of "Solve (%d)", and a single mismatch discards
    // the whole translation.
    const Case cases[] = {
        {"Lösen (%@)", "Solve (2)"},       // wrong kind
        {"Lösen (%d %d)", "Solve (2)"},    // one too many: would read past the arguments
        {"Lösen", "Solve (2)"},            // one too few
        {"Lösen (%n)", "Solve (2)"},       // a conversion we never accept
        {"Lösen (%1$d %d)", "Solve (2)"},  // mixed positional and plain
        {"Lösen (%", "Solve (2)"},         // cut off
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizedFormat::format(c.translation, "Solve (%d)", {Arg{2LL}}), c.expected) << c.translation;
}

// Here the specifiers agree with English but the values do not fit them. The string "12" is read
// as a number for %d, the integer 5 becomes text for %@, and a missing argument counts as 0.
TEST(LocalizedFormat, ArgumentsOfAnotherKindAreConvertedNotMisread)
{
    EXPECT_EQ(LocalizedFormat::format("%d stars", "%d stars", {Arg{std::string("12")}}), "12 stars");
    EXPECT_EQ(LocalizedFormat::format("%@ left", "%@ left", {Arg{5LL}}), "5 left");
    EXPECT_EQ(LocalizedFormat::format("%d and %d", "%d and %d", {Arg{1LL}}), "1 and 0");
}
