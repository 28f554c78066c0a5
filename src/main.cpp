#include <cstdio>
#include <exception>

#include "lib/commons/error/Throwable.hpp"
#include "lib/commons/resources/EmbeddedResourceTable.hpp"

int main(int argc, char** argv) {
    try {
        if (argc == 2 && std::string_view(argv[1]) == "--version") {
            auto version = halvenot::lib::commons::resources::EmbeddedResourceTable::find("version.txt");
            std::printf("quorvane-build %.*s\n", static_cast<int>(version->size()), version->data());
            return 0;
        }
        std::fputs("The command line is not available yet.\n", stderr);
        return 2;
    } catch (const halvenot::lib::commons::error::Throwable& error) {
        std::fprintf(stderr, "%s\n", error.stackTrace().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
        std::fputs("Unknown error\n", stderr);
    }
    return 1;
}
