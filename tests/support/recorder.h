#pragma once
// A component that writes every hook it receives into a shared journal, so
// tests can compare the order of hooks across objects.

#include "platform/engine.h"

#include <string>
#include <vector>

namespace ka::test {

class HookRecorder final : public Component {
    KA_COMPONENT(HookRecorder)
public:
    HookRecorder() = default;
    HookRecorder(std::vector<std::string>* journal, std::string label)
        : journal(journal), label(std::move(label)) {}
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};

} // namespace ka::test
