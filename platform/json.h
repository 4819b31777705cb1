#pragma once
// JSON text to and from reflected records (see platform/reflect.h).
//
// The writer emits compact JSON: no blanks, no line breaks, keys in the
// order the fields are declared. The reader works in overwrite mode: each
// key of an object sets the field of the same name (case-sensitive), keys
// that name no field are ignored, fields whose key is absent keep their
// value, and a nested object is read into the record the field already
// holds. An array is replaced as a whole: it takes the JSON array's length,
// and each element starts from its type's default before it is read.
//
// Value forms: bool as true/false; numbers as JSON numbers (an int64
// round-trips exactly; a float is written with the fewest digits that read
// back to the same float; NaN and infinities are written as null, which no
// number field accepts); enums by enumerator name; Vector3 as
// {"x","y","z"}, Quaternion as {"x","y","z","w"}, Color as
// {"r","g","b","a"} (each read in overwrite mode too); strings as JSON
// strings (null reads as the empty string). References name objects of a
// prefab or scene, which a free-standing document cannot do: the writer
// writes null for them and the reader leaves them untouched (an array of
// them still takes the JSON array's length, with empty elements).
//
// A read is all or nothing: invalid JSON or a value of the wrong type leaves
// the record exactly as it was and returns an error naming the field. No
// function here throws.

#include "platform/reflect.h"

#include <string>
#include <string_view>

namespace ka {

/// The outcome of a read: empty `error` means the record was updated.
struct JsonResult {
    std::string error; ///< e.g. `field "Banner.AdStatus": expected true or false`
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

/// `text` as a JSON string literal, quotes included: a quote, a backslash
/// or a control character escaped, every other byte kept as it is.
std::string JsonQuoted(std::string_view text);
/// Appends JsonQuoted(text) to `out`.
void AppendJsonQuoted(std::string& out, std::string_view text);

/// Compact JSON of the record's fields.
std::string ToJson(RecordRef record);
template <Reflected T> std::string ToJson(T& record) {
    return ToJson(
        RecordRef{&record, [](void* r, FieldVisitor& v) { static_cast<T*>(r)->VisitFields(v); }});
}
/// The writer only reads fields; `VisitFields` is non-const by design, so a
/// const record is visited through a cast.
template <Reflected T> std::string ToJson(const T& record) {
    return ToJson(const_cast<T&>(record));
}

/// Reads `text` (a JSON object) into `record` in overwrite mode.
JsonResult FromJsonOverwrite(std::string_view text, RecordRef record);
template <Reflected T> JsonResult FromJsonOverwrite(std::string_view text, T& record) {
    return FromJsonOverwrite(text, RecordRef{&record, [](void* r, FieldVisitor& v) {
                                                 static_cast<T*>(r)->VisitFields(v);
                                             }});
}

} // namespace ka
