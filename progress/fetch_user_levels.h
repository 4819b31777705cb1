#pragma once
// The stored order in which level templates are played.

#include "platform/engine.h"

#include <vector>

namespace ka {

class FetchUserLevels final : public Component {
    KA_COMPONENT(FetchUserLevels)
public:
    /// Gives the array a JSON object around it: {"array":[...]}.
    struct IntArrayWrapper {
        std::vector<int> array;
        IntArrayWrapper() = default;
        explicit IntArrayWrapper(std::vector<int> a) : array(std::move(a)) {}
        void VisitFields(FieldVisitor& v) { Field(v, "array", array); }
    };

    std::vector<int> myArray;

    void VisitFields(FieldVisitor& v) override { Field(v, "myArray", myArray); }
    void SaveArray();
    /// True when `myArray` now holds the stored order; false (and `myArray`
    /// untouched) when none is stored or the stored text is unreadable.
    bool LoadArray();
};

} // namespace ka
