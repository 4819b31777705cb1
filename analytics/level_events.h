#pragma once
// The moments of a level reported as progression: start, failure and
// completion by level, mode and environment, the first-time flow's levels,
// tasks, and the average time a level took. Each operation reports to
// GameAnalytics, then AppMetrica, then Firebase, under the names each
// service's dashboards expect. Holds no state. Main thread only.

#include <string>

namespace ka {

class LevelEvents {
public:
    void LogLevelStart_FTUX(std::string levelName, int levelNumber);
    void LogLevelCompleteFailed_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogTaskStart(std::string taskName);
    void LogTaskFailed(std::string taskName, float taskScore);
    void LogTaskSuccessful(std::string taskName, float taskScore);
    void LogLevelStart(int levelNumber);
    void LogLevelStart(std::string modeName, int levelNumber);
    void LogLevelStart(std::string modeName, std::string envName, int levelNumber);
    void LogLevelCompleteFailed(int levelNumber, float levelScore);
    void LogLevelCompleteFailed(std::string modeName, int levelNumber, float levelScore);
    void LogLevelCompleteFailed(std::string modeName, std::string envName, int levelNumber,
                                float levelScore);
    void LogLevelCompleteSuccessful(int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, std::string envName, int levelNumber,
                                    float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, int levelNumber);
    void LogAverageTimeEvent(int levelNumber, int levelAvgTime);
    void LogAverageTimeEvent(std::string modeName, int levelNumber, int levelAvgTime);
    void LogAverageTimeEvent(std::string modeName, std::string envName, int levelNumber,
                             int levelAvgTime);

protected:
    LevelEvents() = default;
    ~LevelEvents() = default;
    LevelEvents(const LevelEvents&) = default;
    LevelEvents& operator=(const LevelEvents&) = default;
};

} // namespace ka
