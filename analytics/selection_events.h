#pragma once
// What the player chose reported as design events: a level, a mode, an
// environment and their combinations, under one name for GameAnalytics and
// Firebase. Each operation reports to GameAnalytics, then AppMetrica, then
// Firebase, under the names each service's dashboards expect. Holds no state.
// Main thread only.

#include <string>

namespace ka {

class SelectionEvents {
public:
    void LogSelectedLevel(int selectedLevelNumber);
    void LogSelectedMode(std::string selectedModeName);
    void LogModeNSelectedLevel(std::string selectedModeName, int selectedLevelNumber);
    void LogSelectedEnviornment(std::string selectedEnvName);
    void LogSelectedEnviornmentMode(std::string selectedEnvName, std::string selectedModeName);
    void LogSelectedEnviornmentModeLevel(std::string selectedModeName, std::string selectedEnvName,
                                         int selectedLevelNumber);

protected:
    SelectionEvents() = default;
    ~SelectionEvents() = default;
    SelectionEvents(const SelectionEvents&) = default;
    SelectionEvents& operator=(const SelectionEvents&) = default;
};

} // namespace ka
