/*
 * Registers the light component and exposes its colour, intensity and ambient colour to field
 * visitors.
 */
#include "platform/light.h"

namespace ka {

KA_REGISTER_COMPONENT(Light)

void Light::VisitFields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "ambientColor", ambientColor);
}

} // namespace ka
