#include "foundation/resources/Resource.hpp"

#include "foundation/errors/BraskAssert.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/resources/ResourceException.hpp"
#include "foundation/resources/ResourceUtils.hpp"
#include "foundation/text/StringUtils.hpp"
#include "foundation/text/Utf16Order.hpp"

namespace quorvane::foundation::resources {

using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::FileSystemUtils;

std::string Resource::getAbsolutePath(const ResourceContext& context, std::string_view path) {
    if (path.starts_with('/')) {
        return std::string(path.substr(1));
    }
    return ResourceUtils::getPackageResourcePath(context) + "/" + std::string(path);
}

std::optional<Resource> Resource::asOptional(const ResourceContext& context, std::string_view path) {
    const EmbeddedResource* entry = EmbeddedResourceTable::findEntry(getAbsolutePath(context, path));
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Resource(context, std::string(path), entry);
}

Resource Resource::of(const ResourceContext& context, std::string_view path) {
    auto resource = asOptional(context, path);
    if (!resource) {
        quorvane::foundation::errors::BraskAssert::fail(getAbsolutePath(context, path) + " does not exist!");
    }
    return std::move(*resource);
}

std::unique_ptr<quorvane::foundation::io::InputStream> Resource::getAsStream() const {
    return std::make_unique<quorvane::foundation::io::ByteArrayInputStream>(entry_->bytes);
}

std::string Resource::getContentAsRawString() const {
    try {
        auto stream = getAsStream();
        try {
            std::string text = FileSystemUtils::readStreamUTF8(*stream);
            stream->close();
            return text;
        } catch (...) {
            FileSystemUtils::close(*stream);  // the reading error is the one that counts
            throw;
        }
    } catch (const IOException& error) {
        throw ResourceException::newLoadFailed(*this, error);
    }
}

std::string Resource::getContent() const {
    return quorvane::foundation::text::StringUtils::normalizeLineSeparatorsPlatformIndependent(getContentAsRawString());
}

std::string Resource::getName() const {
    return FileSystemUtils::getLastPathSegment(path_);
}

bool Resource::operator==(const Resource& other) const {
    return this == &other || (entry_ == other.entry_ && getAbsolutePath() == other.getAbsolutePath());
}

int Resource::compareTo(const Resource& other) const {
    return quorvane::foundation::text::Utf16Order::compare(getAbsolutePath(), other.getAbsolutePath());
}

std::size_t Resource::hashCode() const {
    std::size_t pathHash = std::hash<std::string>()(getAbsolutePath());
    std::size_t locatorHash = std::hash<const EmbeddedResource*>()(entry_);
    return 31 * (31 + pathHash) + locatorHash;
}

}  // namespace quorvane::foundation::resources
