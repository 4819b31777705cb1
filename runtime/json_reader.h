#pragma once
// The overwrite-mode reader over an already parsed JSON value, for loaders
// that hold a parsed document (prefabs) and for FromJsonOverwrite.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ka {

/// Turns the JSON value of a reference field into the object it names.
/// Called twice per field: once while the document is checked, once while
/// it is applied; it must give the same answer both times.
class JsonReferenceResolver {
public:
    virtual ~JsonReferenceResolver() = default;
    /// The object `value` names that `ref` accepts (nullptr for JSON null),
    /// or false with `error` set. Must leave `ref` as it found it.
    virtual bool Resolve(const nlohmann::json& value, RefBase& ref, Object*& target,
                         std::string& error) = 0;
};

struct JsonReadOptions {
    /// Keys that name no field are an error instead of being ignored
    /// (hand-written files, where a typo must not pass silently).
    bool rejectUnknownKeys = false;
    /// Reference fields are read through this; without one they are skipped.
    JsonReferenceResolver* references = nullptr;
};

/// Reads `object` into `record` in overwrite mode (see platform/json.h): the
/// whole value is checked against the field list first and applied only
/// when it fits, so an error leaves the record untouched.
JsonResult ReadJsonOverwrite(const nlohmann::json& object, RecordRef record,
                             const JsonReadOptions& options = {});

} // namespace ka
