#pragma once
// The level flow's enumerations. Their numbers are kept in scene data, so they never change.

enum class LevelMissionType : int { Kill = 0, Capture = 1, Kill_Capture = 2, CheckPointBased = 3 };

enum class TimerType : int { NoTime = 0, TimeBased = 1 };

// Whether the objective arrow points at the level's active checkpoint.
enum class NavigatorStatus : int { Notavailable = 0, Available = 1 };

enum class CheckPointStatus : int { InCompleted = 0, Completed = 1 };

// What completes a checkpoint.
enum class Reason : int { Kill = 0, Capture = 1, Kill_Capture = 2, CheckPointCompleted = 3, Objective = 4 };

// Passed to the game manager's fail receiver.
enum class FailReason : int { Death = 0, ObjectiveIncomplete = 1, CivilianDeath = 2, TimeUp = 3 };
