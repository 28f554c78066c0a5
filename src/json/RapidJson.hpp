#pragma once

/**
 * The one way into RapidJSON. Only the codec's sources include it (no public header
 * does), so every translation unit sees the library with the same settings: its
 * internal checks throw an IllegalStateException instead of calling assert().
 */

#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::json::rapidjson_setup {

[[noreturn]] inline void failedCheck(const char* condition) {
    throw quorvane::foundation::errors::IllegalStateException(std::string("JSON library check failed: ") + condition);
}

}  // namespace quorvane::json::rapidjson_setup

#ifdef RAPIDJSON_ASSERT
#error "RapidJSON must be included through json/RapidJson.hpp only"
#endif
#define RAPIDJSON_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : quorvane::json::rapidjson_setup::failedCheck(#condition))

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/writer.h>
