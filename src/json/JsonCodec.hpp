#pragma once

#include "json/JsonCodecTraits.hpp"
#include "json/JsonReadFrames.hpp"
#include "json/JsonValueCodecs.hpp"

/**
 * The generic JSON codec: writing and reading of every value through the record
 * descriptions (foundation/reflect/RecordDescription.hpp) and the type categories
 * (foundation/reflect/TypeCategories.hpp), under one option set (JsonOptions).
 *
 * - Records: one JSON object; the type property first for subtypes of a polymorphic
 *   base, then every JSON field in description order (base fields first); absent
 *   fields are left out. Read through the creator or by assigning fields.
 * - std::optional / std::shared_ptr / std::unique_ptr: absent is JSON null (left out as
 *   a member or map value), otherwise the held value.
 * - Lists and sets: arrays; maps: objects (keys as text, numbers in decimal, enumeration
 *   keys by name; entries with absent values left out).
 * - Enumerations (EnumTraits): the constant's name.
 * - Line sets: range strings where the field says so or the option set wants them,
 *   number arrays otherwise.
 *
 * New value types join by specialising JsonValueCodec<T> with
 *   static void write(JsonWriter&, const T&, const JsonOptions&, EValueForm);
 *   static T fromScalar(const JsonScalar&, JsonReadContext&, EValueForm);
 *   static void startContainer(JsonReadContext&, bool isObject, EValueForm, JsonReadFrame* parent);
 * where startContainer pushes a frame that ends with parent->acceptChild(T*) (or fails).
 * A codec whose scalars may stand for no value adds
 *   static std::optional<T> fromScalarOrAbsent(const JsonScalar&, JsonReadContext&, EValueForm);
 * which is used where the value may be absent (none gives the absent value).
 */
