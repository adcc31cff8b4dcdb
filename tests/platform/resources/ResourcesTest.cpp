/*
 * Checks that files embedded into the test executable are found by id and type and come back
 * unchanged. The expected bytes are read at run time from the test data folder, so the embedded
 * table and that folder have to hold the same files. Registered tables are shared by the whole
 * process, which is why the test that adds one confines it to a block and then checks that its
 * entries are gone. A lookup gives an optional span, which keeps a resource without bytes apart
 * from one that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/resources/ResourceRegistration.h"
#include "engine/platform/resources/Resources.h"

namespace {

const std::filesystem::path kDataDir = ZUMVO_RESOURCE_TEST_DATA_DIR;

// A file that cannot be opened records a failure and gives an empty string; without that failure,
// a missing file could pass as the expected empty one. EXPECT is used because ASSERT needs a
// function returning void.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The explicit size matters: the bytes include zeros, at which a plain C string would end.
std::string AsString(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The table embedded into this test executable by tests/platform/resources/CMakeLists.txt.
TEST(Resources, EmbeddedFilesRoundTripByteForByte) {
    struct Case {
        int id;
        const wchar_t* type;
        const char* file;
    };
    // Id 1 appears under two types and bytes.bin under two ids, so neither an id nor a file alone
    // decides a result. 65535 is the highest id that fits in 16 bits.
    const Case cases[] = {
        {1, L"IMAGE", "bytes.bin"}, {2, L"IMAGE", "empty.bin"}, {3, L"IMAGE", "text.txt"},
        {4, L"MP3", "large.bin"},   {1, L"WAV", "text.txt"},    {65535, L"MID", "bytes.bin"},
    };
    for (const Case& c : cases) {
        const auto found = platform::FindResource(c.id, c.type);
        ASSERT_TRUE(found.has_value()) << c.id << " " << c.file;
        EXPECT_EQ(AsString(*found), ReadFile(kDataDir / c.file)) << c.id << " " << c.file;
    }
}

TEST(Resources, EveryByteValueSurvivesInOrder) {
    const auto found = platform::FindResource(1, L"IMAGE");
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 512u);
    // The file counts up from 0 to 255 and then down again, so value i sits at i and at 511 - i:
    // value 3 is at 3 and at 508.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(static_cast<int>((*found)[i]), i);
        EXPECT_EQ(static_cast<int>((*found)[511 - i]), i);
    }
}

TEST(Resources, LargeFileKeepsItsSize) {
    const auto found = platform::FindResource(4, L"MP3");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), 3u << 20);
}

TEST(Resources, EmptyFileIsFoundWithNoBytes) {
    const auto found = platform::FindResource(2, L"IMAGE");
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->empty());
}

TEST(Resources, LookupMatchesIdAndType) {
    struct Case {
        int id;
        const wchar_t* type;
        bool found;
    };
    // Besides letter case, the whole type name has to match: neither a shorter nor a longer name
    // finds IMAGE. -1 finds the MID entry because its low 16 bits are 65535, and 65536 + 3 is
    // reduced to 3 in the same way.
    const Case cases[] = {
        {1, L"IMAGE", true}, {1, L"image", true},         {1, L"Image", true}, // type names ignore case
        {1, L"WAV", true},   {1, L"ICON", false},         {1, L"IMAGES", false}, {1, L"IMAG", false},
        {1, L"", false},     {5, L"IMAGE", false},        {0, L"IMAGE", false},  {65535, L"MID", true},
        {-1, L"MID", true},  {65536 + 3, L"IMAGE", true}, // the id's low 16 bits name the resource
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FindResource(c.id, c.type).has_value(), c.found) << c.id;
    }
}

TEST(Resources, SameIdWithAnotherTypeIsAnotherResource) {
    const auto image = platform::FindResource(1, L"IMAGE");
    const auto sound = platform::FindResource(1, L"WAV");
    ASSERT_TRUE(image && sound);
    // Sizes are enough to tell them apart: bytes.bin has 512 bytes and text.txt far fewer.
    EXPECT_NE(image->size(), sound->size());
}

TEST(Resources, RegistrationLastsForTheLifeOfItsObject) {
    static const unsigned char bytes[] = {1, 2, 3};
    // The lookup is expected to return the address of this very array, not of a copy, so the bytes
    // must outlive the spans handed out. The second row competes with the executable's own
    // resource 1.
    static const platform::EmbeddedResource table[] = {{700, L"IMAGE", bytes, 3}, {1, L"IMAGE", bytes, 3}};
    {
        const platform::ResourceRegistration registration{table};
        const auto found = platform::FindResource(700, L"IMAGE");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->data(), reinterpret_cast<const std::byte*>(bytes));
        EXPECT_EQ(found->size(), 3u);
        // The executable's own table came first, so it keeps resource 1.
        EXPECT_EQ(platform::FindResource(1, L"IMAGE")->size(), 512u);
    }
    EXPECT_FALSE(platform::FindResource(700, L"IMAGE").has_value());
    EXPECT_TRUE(platform::FindResource(1, L"IMAGE").has_value());
}

TEST(Resources, UnregisteringAnUnknownTableChangesNothing) {
    // The table was never registered but names an id and type that exist, so removal has to go by
    // the table itself and not by the entries it lists.
    static const platform::EmbeddedResource table[] = {{1, L"IMAGE", nullptr, 0}};
    platform::UnregisterResources(table);
    EXPECT_TRUE(platform::FindResource(1, L"IMAGE").has_value());
}

} // namespace
