#include "foundation/resources/Resource.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/AssertionError.hpp"
#include "foundation/resources/ResourceException.hpp"
#include "foundation/resources/ResourceUtils.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::dotcover {
struct ParserContext {};
}  // namespace quorvane::formats::dotcover

namespace quorvane::other {
template <class T>
struct TemplateContext {};
}  // namespace quorvane::other

namespace {

using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::IOException;
using quorvane::foundation::resources::Resource;
using quorvane::foundation::resources::ResourceContext;
using quorvane::foundation::resources::ResourceException;
using quorvane::foundation::resources::ResourceUtils;
using quorvane::foundation::text::StringUtils;
using quorvane::other::TemplateContext;
using quorvane::formats::dotcover::ParserContext;

TEST(ResourceTest, NamesResolveBelowTheContextNamespace) {
    EXPECT_EQ(ResourceUtils::getPackageResourcePath<ParserContext>(), "quorvane/formats/dotcover");
    EXPECT_EQ(ResourceUtils::getPackageResourcePath<TemplateContext<ParserContext>>(), "quorvane/other");
    EXPECT_EQ(ResourceUtils::getPackageResourcePath(ResourceContext("a::b")), "a/b");
    auto parser = ResourceContext::of<ParserContext>();
    auto other = ResourceContext::of<TemplateContext<int>>();
    EXPECT_EQ(Resource::getAbsolutePath(parser, "dotCover-report-v10_0_2.dtd"),
              "quorvane/formats/dotcover/dotCover-report-v10_0_2.dtd");
    EXPECT_NE(Resource::getAbsolutePath(parser, "x.dtd"), Resource::getAbsolutePath(other, "x.dtd"));
    EXPECT_EQ(Resource::getAbsolutePath(parser, "/version.txt"), "version.txt");
    EXPECT_EQ(Resource::getAbsolutePath(other, "/version.txt"), "version.txt");
}

TEST(ResourceTest, AbsentEntriesAreEmptyOrAnAssertionFailure) {
    EXPECT_FALSE(Resource::asOptional<ParserContext>("missing.dtd").has_value());
    try {
        Resource::of<ParserContext>("missing.dtd");
        ADD_FAILURE();
    } catch (const AssertionError& error) {
        EXPECT_EQ(error.getMessage(), "quorvane/formats/dotcover/missing.dtd does not exist!");
    }
}

TEST(ResourceTest, HandlesOfOneEntryAreEqualWhateverTheirContext) {
    auto first = Resource::of<ParserContext>("/version.txt");
    auto second = Resource::of<TemplateContext<int>>("/version.txt");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.hashCode(), second.hashCode());
    EXPECT_EQ(first.compareTo(second), 0);
    EXPECT_EQ(first.getName(), "version.txt");
    EXPECT_EQ(first.toString(), "version.txt");

    std::string raw;
    auto stream = first.getAsStream();
    raw = StringUtils::fromInputStream(*stream);
    stream->close();
    EXPECT_FALSE(raw.empty());
    EXPECT_EQ(first.getContentAsRawString(), raw);
    EXPECT_EQ(first.getContent(), StringUtils::normalizeLineSeparatorsPlatformIndependent(raw));
}

TEST(ResourceTest, LoadFailureNamesTheResourceAndKeepsTheCause) {
    auto resource = Resource::of<ParserContext>("/version.txt");
    auto error = ResourceException::newLoadFailed(resource, IOException("disk gone"));
    EXPECT_EQ(error.getMessage(), "Failed to read resource version.txt");
    ASSERT_NE(error.getCause(), nullptr);
    EXPECT_EQ(error.getCause()->toString(), "IOException: disk gone");
}

}  // namespace
