/*
 * Checks how a path is split into drive, directory, name and extension, and how the label is made
 * from the name alone. A table of paths covers both kinds of separator, dots in odd places and the
 * greatest length of each part; two further tests look at the parts themselves.
 */
#include "app/input_file_label.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace lorimel {
namespace {

struct LabelCase {
    const char* what;
    std::wstring path;
    std::wstring label;
};

// Failure messages show the short description instead of the bytes of the structure, which for the
// longest paths would be unreadable.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.what;
}

class InputFileLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(InputFileLabelTest, ShowsTheNamePartOfThePath) {
    EXPECT_EQ(inputFileLabel(GetParam().path), GetParam().label);
}

// A name of 255 characters still fits and one of 256 does not; the cases below use both sides of
// this limit.
const std::wstring longest(255, L'n');
const std::wstring tooLong(256, L'n');

// The extension counts its dot and the directory its separators: a dot and 254 letters make 255
// and fit, 255 letters make 256 and do not. The drive is left out: "D:", 254 letters and a
// backslash give a directory of 255, while one more backslash after the drive gives 256.
INSTANTIATE_TEST_SUITE_P(
    Paths, InputFileLabelTest,
    testing::Values(
        LabelCase{"no extension", L"D:\\data\\mech", L"Input File: mech"},
        LabelCase{"last dot only", L"D:\\data\\archive.tar.gz", L"Input File: archive.tar"},
        LabelCase{"only an extension", L"D:\\data\\.txt", L"Input File: "},
        LabelCase{"dot in a directory", L"D:\\my.dir\\mech", L"Input File: mech"},
        LabelCase{"two names with dots", L"D:\\data\\two.state.txt", L"Input File: two.state"},
        LabelCase{"slashes", L"/home/user/cycle.txt", L"Input File: cycle"},
        LabelCase{"mixed separators", L"/a\\b/c\\name.x", L"Input File: name"},
        LabelCase{"no directory", L"mech.txt", L"Input File: mech"},
        LabelCase{"drive and name", L"C:mech.txt", L"Input File: mech"},
        LabelCase{"ends in a separator", L"/data/", L"Input File: "},
        LabelCase{"trailing dot", L"/data/mech.", L"Input File: mech"},
        LabelCase{"empty path", L"", L"Input File: "},
        LabelCase{"longest name", L"/d/" + longest + L".txt", L"Input File: " + longest},
        LabelCase{"name too long", L"/d/" + tooLong + L".txt", L"Input File: "},
        LabelCase{"longest extension", L"/d/m." + std::wstring(254, L'e'), L"Input File: m"},
        LabelCase{"extension too long", L"/d/m." + std::wstring(255, L'e'), L"Input File: "},
        LabelCase{"longest directory", L"D:" + std::wstring(254, L'd') + L"\\m", L"Input File: m"},
        LabelCase{"directory too long", L"D:" + std::wstring(255, L'd') + L"\\m", L"Input File: "},
        LabelCase{"drive not counted in the directory", L"D:\\" + std::wstring(254, L'd') + L"\\m",
                  L"Input File: "}),
    [](const testing::TestParamInfo<LabelCase>& param) {
        // GoogleTest takes only letters, digits and underscores in a test's name, so "two names
        // with dots" becomes "two_names_with_dots". The descriptions must stay distinct after this
        // change.
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(SplitPathTest, GivesEveryPart) {
    const PathParts parts = splitPath(L"D:\\my.dir\\archive.tar.gz");
    EXPECT_EQ(parts.drive, L"D:");
    EXPECT_EQ(parts.directory, L"\\my.dir\\");
    EXPECT_EQ(parts.name, L"archive.tar");
    EXPECT_EQ(parts.extension, L".gz");
}

// Only the name is too long here, yet the drive, the directory and the extension come back empty
// too, which is why the label of such a path ends after its colon.
TEST(SplitPathTest, EmptiesEveryPartWhenOneDoesNotFit) {
    const PathParts parts = splitPath(L"D:\\dir\\" + tooLong + L".txt");
    EXPECT_EQ(parts.drive, L"");
    EXPECT_EQ(parts.directory, L"");
    EXPECT_EQ(parts.name, L"");
    EXPECT_EQ(parts.extension, L"");
}

} // namespace
} // namespace lorimel
