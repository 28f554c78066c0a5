# Script mode: cmake -DRESOURCE_DIR=... -DOUTPUT=... -P GenerateResourceData.cmake
file(GLOB_RECURSE files RELATIVE ${RESOURCE_DIR} ${RESOURCE_DIR}/*)
list(SORT files)

set(data "")
set(entries "")
set(index 0)
foreach(name IN LISTS files)
  file(READ ${RESOURCE_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND data "const unsigned char data${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(data${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.tmp
"// Generated from the files below resources/; do not edit.
#include \"foundation/resources/EmbeddedResourceTable.hpp\"

namespace quorvane::foundation::resources {
namespace {
${data}
const EmbeddedResource table[] = {
${entries}    {\"\", std::string_view()},
};
}  // namespace

std::span<const EmbeddedResource> EmbeddedResourceTable::entries() {
    return std::span<const EmbeddedResource>(table, ${index});
}
}  // namespace quorvane::foundation::resources
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
