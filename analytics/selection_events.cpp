/*
 * Reports the player's choices of level, mode and environment. Each operation builds one flat
 * name, sends it to Design, then sends AppMatricaEvents the same choice split into path elements,
 * and last gives the flat name to Firebase. The flat name and the path are spelled separately, so
 * a change to one does not carry over to the other.
 */
#include "analytics/selection_events.h"

#include "analytics/app_matrica_events.h"
#include "analytics/event_reports.h"

namespace ka {
using namespace event_reports;

void SelectionEvents::LogSelectedLevel(int selectedLevelNumber) {
    const S name = "Selected_Level_" + Num(selectedLevelNumber);
    Design(name);
    // Level 7 is the flat name Selected_Level_7, but here the path Design, Selected_Level, 7, with
    // the number as its own element.
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Level", Num(selectedLevelNumber)});
    ReportToFirebase(name);
}

void SelectionEvents::LogSelectedMode(std::string selectedModeName) {
    const S name = "Selected_Mode_" + selectedModeName;
    Design(name);
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Mode", selectedModeName});
    ReportToFirebase(name);
}

// Mode "Story" and level 7 give the flat name Mode_Story_Selected_Level_7 and the path Design,
// Mode_Story, Selected_Level7.
void SelectionEvents::LogModeNSelectedLevel(std::string selectedModeName, int selectedLevelNumber) {
    const S name = "Mode_" + selectedModeName + "_Selected_Level_" + Num(selectedLevelNumber);
    Design(name);
    AppMatricaEvents::Log_Design_Event(
        {"Design", "Mode_" + selectedModeName, "Selected_Level" + Num(selectedLevelNumber)});
    ReportToFirebase(name);
}

void SelectionEvents::LogSelectedEnviornment(std::string selectedEnvName) {
    const S name = "Selected_Env_" + selectedEnvName;
    Design(name);
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Env" + selectedEnvName});
    ReportToFirebase(name);
}

void SelectionEvents::LogSelectedEnviornmentMode(std::string selectedEnvName,
                                                 std::string selectedModeName) {
    // Environment "City" and mode "Story" give Selected_EnvCity_Mode_Story, with the environment
    // first.
    const S name = "Selected_Env" + selectedEnvName + "_Mode_" + selectedModeName;
    Design(name);
    AppMatricaEvents::Log_Design_Event(
        {"Design", "Selected_Env" + selectedEnvName, "Mode_" + selectedModeName});
    ReportToFirebase(name);
}

// The mode comes before the environment here, the reverse of LogSelectedEnviornmentMode. Both are
// strings, so the compiler accepts swapped arguments.
void SelectionEvents::LogSelectedEnviornmentModeLevel(std::string selectedModeName,
                                                      std::string selectedEnvName,
                                                      int selectedLevelNumber) {
    const S name = "Mode_" + selectedModeName + "_Env_" + selectedEnvName + "_Selected_Level_" +
                   Num(selectedLevelNumber);
    Design(name);
    AppMatricaEvents::Log_Design_Event({"Design", "Mode_" + selectedModeName,
                                        "Env" + selectedEnvName,
                                        "Selected_Level" + Num(selectedLevelNumber)});
    ReportToFirebase(name);
}

} // namespace ka
