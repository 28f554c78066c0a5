#include "foundation/resources/ResourceUtils.hpp"

namespace quorvane::foundation::resources {

std::string ResourceUtils::getPackageResourcePath(const ResourceContext& context) {
    std::string_view name = context.getNamespaceName();
    std::string path;
    path.reserve(name.size());
    while (true) {
        std::size_t separator = name.find("::");
        path.append(name.substr(0, separator));
        if (separator == std::string_view::npos) {
            return path;
        }
        path.push_back('/');
        name.remove_prefix(separator + 2);
    }
}

}  // namespace quorvane::foundation::resources
