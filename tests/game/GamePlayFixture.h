#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/physics/Layers.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

// The real scenes, with a local ad service; the game-wide state a test changes is put back after it.
class GamePlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sky::AdService::setCurrent(std::make_shared<sky::LocalAdService>());
        sky::engine().resetAll();
        content::registerScenes();
        returningPlayer();
    }
    // A player past the consent question, the play-once cut scenes and the tutorial: tests of
    // other behaviours start at the level's objective dialog. Tests of those three clear the keys.
    static void returningPlayer() {
        sky::Preferences& prefs = sky::engine().prefs();
        for (const char* key : {"Cutscene", "TUTDone", "TermsShown", "userConsent"}) prefs.setInt(key, 1);
    }
    void TearDown() override {
        sky::engine().resetAll();
        sky::Layers::reset();
        sky::ScreenMetrics::reset();
        GameConstants::LEVELNO = 0;
    }
    // The gameplay scene on a level, one frame in: the objective dialog is up and play frozen.
    static void loadLevel(int levelNo) {
        GameConstants::LEVELNO = levelNo;
        sky::engine().loadScene("GamePlay");
        skytest::runFrames(1);
    }
    // The same, started past the objective dialog and run for `frames` more.
    static void startLevel(int levelNo, int frames) {
        loadLevel(levelNo);
        ASSERT_NE(GameManager::instance, nullptr);
        GameManager::instance->StartGame();
        skytest::runFrames(frames);
    }
    static sky::Entity& find(const std::string& path) {
        sky::Entity* e = sky::engine().scene()->findAny(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    // Presses and lets go of an on-screen control as a finger would, over two frames.
    static void tap(const std::string& path) {
        sky::engine().pollInput = [path] { sky::UiInput::current()->press(find(path)); };
        skytest::runFrames(1);
        sky::engine().pollInput = [path] { sky::UiInput::current()->release(find(path)); };
        skytest::runFrames(1);
        sky::engine().pollInput = nullptr;
    }
};
