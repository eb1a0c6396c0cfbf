#pragma once
#include <string>

// Game-wide state that outlives every scene load: the level being played, the rage meter, the
// end-of-level flags, the cash balance and the names of the progress keys. Plain statics: the menu
// hands the chosen level to the gameplay scene through LEVELNO.
class GameConstants {
public:
    GameConstants() = delete;

    // 0-based index of the level being played, 0 to MAX_MISSIONS - 1.
    static inline int LEVELNO = 0;
    static inline int MAX_MISSIONS = 5;
    // Full at 100.
    static inline float RageVal = 0;
    static inline bool RageMode = false;
    // The level ended (completed, or failed for good): later complete and fail requests are ignored.
    static inline bool isGameOver = false;
    // The player dismissed the objective dialog.
    static inline bool isGameStarted = false;
    // Last known balance; also the default of the cash key.
    static inline int currentCash = 1000000;
    static inline const std::string LevelNoPref{"MaxLevelPref"};
    static inline bool DemoMissionPlaying = false;
    static inline const std::string DemoPref{"DemoMission"};
    static inline const std::string CashPref{"gamecash"};

    // The other keys the game keeps in the preferences store, so every reader and writer spells
    // them the same way.
    static inline const std::string RateUsPref{"rateus"};
    static inline const std::string LevelCountPref{"levelCount"};
    static inline const std::string CutscenePref{"Cutscene"};
    static inline const std::string TermsShownPref{"TermsShown"};
    static inline const std::string UserConsentPref{"userConsent"};
    static inline const std::string TutorialDonePref{"TUTDone"};
    static inline const std::string SpecialMoveTipPref{"specialMoveTip1"};
    static inline const std::string ComboArrangementPref{"comboArrangement"};

    // The cash balance: reading loads "gamecash" (default currentCash) into currentCash; writing
    // stores the value in both.
    static int GAME_CASH();
    static void GAME_CASH(int value);
};
