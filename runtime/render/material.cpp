/*
 * Gives a material's colour, texture, offset and scale to field visitors, and lets callers reach
 * the texture offset by shader property name. The two vectors pass through a small adapter that
 * presents each as a nested record.
 */
#include "platform/material.h"

namespace ka {
namespace {

constexpr std::string_view kMainTexture = "_MainTex";

// Reflection has no 2D vector kind; an {x, y} record reads the same in JSON.
struct Vector2Fields {
    Vector2* v;
    void VisitFields(FieldVisitor& fv) {
        Field(fv, "x", v->x);
        Field(fv, "y", v->y);
    }
};

// The adapter lives on this stack frame, so the record reference is valid only until Record
// returns.
void Vector2Field(FieldVisitor& v, std::string_view name, Vector2& value) {
    Vector2Fields f{&value};
    v.Record(name, RecordRef{&f, [](void* r, FieldVisitor& fv) {
                                 static_cast<Vector2Fields*>(r)->VisitFields(fv);
                             }});
}

} // namespace

// A name other than _MainTex is silently ignored here, and the getter answers it with a default
// Vector2.
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    if (name == kMainTexture) mainTextureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    return name == kMainTexture ? mainTextureOffset : Vector2{};
}

void Material::VisitFields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "mainTexture", mainTexture);
    Vector2Field(v, "mainTextureOffset", mainTextureOffset);
    Vector2Field(v, "mainTextureScale", mainTextureScale);
}

} // namespace ka
